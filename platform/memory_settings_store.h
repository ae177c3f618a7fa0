#pragma once

#include "platform/settings_store.h"

#include <map>
#include <variant>

namespace knuspolin {

// A settings store in memory, for tests and the simulator. It starts empty
// with the status it is given; an Unreadable one reads as empty and drops
// what is written.
class MemorySettingsStore final : public SettingsStore {
public:
    explicit MemorySettingsStore(StoreStatus status = StoreStatus::New) : status_(status) {}

    StoreStatus status() const override { return status_; }
    std::optional<int> readSetting(const QString& name) override;
    void writeSetting(const QString& name, int value) override;
    std::optional<QString> readTextSetting(const QString& name) override;
    void writeTextSetting(const QString& name, const QString& text, int blockBytes) override;

    // For tests: a value of either kind put in place, and whether a value exists.
    void put(const QString& name, std::variant<int, QString> value) { values_[name] = std::move(value); }
    bool contains(const QString& name) const { return values_.count(name) != 0; }
    // Writes that reached the store, Unreadable ones included.
    int writes() const { return writes_; }

private:
    StoreStatus status_;
    std::map<QString, std::variant<int, QString>> values_;
    int writes_ = 0;
};

}  // namespace knuspolin
