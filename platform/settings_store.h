#pragma once

#include <QString>

#include <optional>

namespace knuspolin {

// What the store was like when it was opened for this run.
enum class StoreStatus {
    Ready,       // it existed and could be read
    New,         // it did not exist: the first start for this user
    Unreadable,  // it exists but cannot be read (a damaged file, no access)
};

// The per-user store of the settings and the highscore table: 32-bit numbers
// and texts by value name. On Windows it is the registry key
// HKCU\Software\Tarvold\Knuspolin; tests and the simulator keep it in memory.
//
// A store that is Unreadable must not be written: its values read as
// missing, and the game leaves the damaged data alone rather than replace
// it with defaults (game/settings.h refuses such writes before they get here).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual StoreStatus status() const = 0;

    // nullopt when the value is missing or is not a number.
    virtual std::optional<int> readSetting(const QString& name) = 0;
    virtual void writeSetting(const QString& name, int value) = 0;
    // nullopt when the value is missing or is not a text.
    virtual std::optional<QString> readTextSetting(const QString& name) = 0;
    // blockBytes is the size of the data block the game reserves for the
    // text (255 for a name, 64 for a new date, 500 at a reset, 800 at the
    // first start); a store that keeps plain texts may ignore it.
    virtual void writeTextSetting(const QString& name, const QString& text, int blockBytes) = 0;

    // A store that lasts writes each value when it is written, except inside
    // a write group: what is written between begin and end reaches it in one
    // write at the end, so that a highscore entry or a reset of the table is
    // never half in it. Groups nest; the outermost end writes.
    virtual void beginWriteGroup() {}
    virtual void endWriteGroup() {}
};

// A write group for as long as it lives.
class SettingsWriteGroup {
public:
    explicit SettingsWriteGroup(SettingsStore& store) : store_(store) { store_.beginWriteGroup(); }
    ~SettingsWriteGroup() { store_.endWriteGroup(); }
    SettingsWriteGroup(const SettingsWriteGroup&) = delete;
    SettingsWriteGroup& operator=(const SettingsWriteGroup&) = delete;

private:
    SettingsStore& store_;
};

}  // namespace knuspolin
