#pragma once

#include "platform/settings_store.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace knuspolin {

class Game;

enum class SettingId { AnimSpeed, Intelligence, PillSize, ModeX, ThreeD, Speed, Sound };

// One stored setting: its value name in the store, what the first start
// writes, and the values the game accepts. A flag is 0 or 1 in the game; any
// stored value other than 0 counts as 1.
struct SettingInfo {
    SettingId id;
    std::string_view valueName;
    int firstRunDefault;
    int minValue;
    int maxValue;
    bool isFlag;
};

// clang-format off
inline constexpr std::array<SettingInfo, 7> kSettings{{
    // id                     value name      default  min  max  flag
    {SettingId::AnimSpeed,    "AnimSpeed",    3,       0,   5,   false},  // 0 slowest .. 5 fastest pill rotation
    {SettingId::Intelligence, "Intelligenz",  3,       1,   4,   false},  // 1 "dumm" .. 4 "genial"
    {SettingId::PillSize,     "PilleSize",    0,       0,   1,   true},   // big large pills
    {SettingId::ModeX,        "ModeX",        0,       0,   1,   true},   // frames 1:1 at 900 x 450
    {SettingId::ThreeD,       "3DKnuspolin",  1,       0,   1,   true},   // the figure with its shadow
    {SettingId::Speed,        "Speed",        0,       0,   50,  false},  // delay per tick in ms
    {SettingId::Sound,        "Sound",        1,       0,   1,   true},
}};
// clang-format on

const SettingInfo& settingInfo(SettingId id);
QString valueName(const SettingInfo& info);

// The game's value of a setting: the first-run default when the value is
// missing or unreadable, the nearest value in range when it is outside, 0 or
// 1 for a flag. So no value outside its range ever reaches the game.
int readSetting(SettingsStore& store, SettingId id);
// Writes the value brought into range. Nothing is written into an
// unreadable store.
void writeSetting(SettingsStore& store, SettingId id, int value);
// Whether the stored value is exactly 1, the first-run default standing in
// for a missing one. Mode X places the window and checks its button only
// then, though the game takes any value other than 0 as on.
bool isSetToOne(SettingsStore& store, SettingId id);

// Any number or text by value name (the highscore table uses these): the
// fallback when the value is missing or unreadable. Texts end at a NUL, as
// every reader of the store takes them.
int readSetting(SettingsStore& store, const QString& name, int fallback);
void writeSetting(SettingsStore& store, const QString& name, int value);
QString readTextSetting(SettingsStore& store, const QString& name, const QString& fallback);
void writeTextSetting(SettingsStore& store, const QString& name, const QString& text, int blockBytes);

// The seven values as the game takes them at start-up.
struct StoredSettings {
    int modeX = 0;
    int animSpeed = 3;
    int pillSize = 0;
    int intelligence = 3;
    int threeD = 1;
    int speed = 0;
    int sound = 1;
};
StoredSettings readStoredSettings(SettingsStore& store);
// The first start's defaults, written into the store.
void writeFirstRunSettings(SettingsStore& store);
// Hands the values to the game in the start-up order: ModeX, AnimSpeed,
// PilleSize, Intelligenz, 3DKnuspolin, Speed, Sound. Placing the window for
// Mode X and the Sound check mark are the window's.
void applyStoredSettings(Game& game, const StoredSettings& settings);

}  // namespace knuspolin
