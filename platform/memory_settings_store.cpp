/*
 * Keeps numbers and texts in one map by name, each entry holding one kind at a time. A read
 * succeeds only if the entry exists and holds the kind asked for, and it leaves the map unchanged.
 */
#include "platform/memory_settings_store.h"

namespace knuspolin {

// A damaged store reads as empty, as a file that cannot be parsed does.
std::optional<int> MemorySettingsStore::readSetting(const QString& name) {
    if (status_ == StoreStatus::Unreadable) return std::nullopt;
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    if (const int* value = std::get_if<int>(&found->second)) return *value;
    return std::nullopt;
}

void MemorySettingsStore::writeSetting(const QString& name, int value) {
    ++writes_;
    // Replaces an entry of either kind: after a number is written over a text, readTextSetting
    // gives nullopt for that name.
    if (status_ != StoreStatus::Unreadable) values_[name] = value;
}

std::optional<QString> MemorySettingsStore::readTextSetting(const QString& name) {
    if (status_ == StoreStatus::Unreadable) return std::nullopt;
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    if (const QString* text = std::get_if<QString>(&found->second)) return *text;
    return std::nullopt;
}

void MemorySettingsStore::writeTextSetting(const QString& name, const QString& text, int) {
    ++writes_;
    if (status_ != StoreStatus::Unreadable) values_[name] = text;
}

}  // namespace knuspolin
