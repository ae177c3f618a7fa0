/*
 * Carries the settings between the store and the game, guided by the kSettings table of names,
 * ranges and first-run defaults. Access by id brings values into range in both directions, while
 * access by name passes numbers through unchanged. Both kinds of write end in a check that leaves
 * an unreadable store untouched. At start the values are gathered into a StoredSettings first and
 * then handed to the game's setters.
 */
#include "game/settings.h"

#include "game/game.h"

#include <algorithm>

namespace knuspolin {
namespace {

bool writable(const SettingsStore& store) { return store.status() != StoreStatus::Unreadable; }

// A flag becomes 0 or 1, so a stored 5 reads as 1; another value outside its range moves to the
// nearer limit.
int inRange(const SettingInfo& info, int value) {
    if (info.isFlag) return value != 0 ? 1 : 0;
    return std::clamp(value, info.minValue, info.maxValue);
}

}  // namespace

const SettingInfo& settingInfo(SettingId id) {
    for (const SettingInfo& info : kSettings) {
        if (info.id == id) return info;
    }
    return kSettings.front();  // every id is in the table
}

QString valueName(const SettingInfo& info) {
    return QString::fromLatin1(info.valueName.data(), static_cast<qsizetype>(info.valueName.size()));
}

int readSetting(SettingsStore& store, SettingId id) {
    const SettingInfo& info = settingInfo(id);
    const std::optional<int> stored = store.readSetting(valueName(info));
    // The default stands in only for a missing value; a stored one out of range is corrected
    // instead.
    return stored ? inRange(info, *stored) : info.firstRunDefault;
}

void writeSetting(SettingsStore& store, SettingId id, int value) {
    const SettingInfo& info = settingInfo(id);
    writeSetting(store, valueName(info), inRange(info, value));
}

bool isSetToOne(SettingsStore& store, SettingId id) {
    const SettingInfo& info = settingInfo(id);
    // Compares the raw number, not the corrected one: a flag stored as 5 is false here, though
    // readSetting gives 1 for it.
    return store.readSetting(valueName(info)).value_or(info.firstRunDefault) == 1;
}

int readSetting(SettingsStore& store, const QString& name, int fallback) {
    return store.readSetting(name).value_or(fallback);
}

void writeSetting(SettingsStore& store, const QString& name, int value) {
    // The caller is not told when the write is dropped.
    if (writable(store)) store.writeSetting(name, value);
}

QString readTextSetting(SettingsStore& store, const QString& name, const QString& fallback) {
    const std::optional<QString> stored = store.readTextSetting(name);
    if (!stored) return fallback;
    // The text ends at its first null character, and whatever follows it is cut off.
    const qsizetype end = stored->indexOf(QChar(u'\0'));
    return end < 0 ? *stored : stored->left(end);
}

void writeTextSetting(SettingsStore& store, const QString& name, const QString& text, int blockBytes) {
    if (writable(store)) store.writeTextSetting(name, text, blockBytes);
}

StoredSettings readStoredSettings(SettingsStore& store) {
    StoredSettings s;
    s.modeX = readSetting(store, SettingId::ModeX);
    s.animSpeed = readSetting(store, SettingId::AnimSpeed);
    s.pillSize = readSetting(store, SettingId::PillSize);
    s.intelligence = readSetting(store, SettingId::Intelligence);
    s.threeD = readSetting(store, SettingId::ThreeD);
    s.speed = readSetting(store, SettingId::Speed);
    s.sound = readSetting(store, SettingId::Sound);
    return s;
}

void writeFirstRunSettings(SettingsStore& store) {
    for (const SettingInfo& info : kSettings) writeSetting(store, info.id, info.firstRunDefault);
}

// Needs to run after startUp, whose loadPictures selects the flat figure and the normal pill strip
// and would undo the choices made here.
void applyStoredSettings(Game& game, const StoredSettings& settings) {
    game.setModeX(settings.modeX);
    game.setAnimSpeed(settings.animSpeed);
    game.setLarge(settings.pillSize);
    game.setIntelligence(settings.intelligence);
    game.selectPlayerSprites(settings.threeD);
    game.setTickDelay(settings.speed);
    game.setSound(settings.sound);
}

}  // namespace knuspolin
