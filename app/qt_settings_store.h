#pragma once

#include "platform/settings_store.h"

#include <QSettings>

namespace knuspolin {

// The settings and the highscore table in QSettings("Tarvold", "Knuspolin"):
// on Windows the registry key HKCU\Software\Tarvold\Knuspolin, elsewhere
// ~/.config/Tarvold/Knuspolin.conf. Numbers are stored as ints (a 32-bit
// registry value), texts as strings. A damaged store is left as it is: it
// reads as empty and takes no writes.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();

    StoreStatus status() const override { return status_; }
    std::optional<int> readSetting(const QString& name) override;
    void writeSetting(const QString& name, int value) override;
    std::optional<QString> readTextSetting(const QString& name) override;
    void writeTextSetting(const QString& name, const QString& text, int blockBytes) override;

    // Where the values live: a file path, or the registry key.
    QString location() const { return settings_.fileName(); }

private:
    QSettings settings_;
    StoreStatus status_ = StoreStatus::Ready;
};

}  // namespace knuspolin
