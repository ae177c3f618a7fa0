#pragma once

#include "platform/settings_store.h"

#include <QSettings>
#include <QTimer>
#include <QVariant>

#include <map>
#include <memory>

namespace knuspolin {

// The settings and the highscore table in QSettings("Tarvold", "Knuspolin"):
// on Windows the registry key HKCU\Software\Tarvold\Knuspolin, elsewhere
// ~/.config/Tarvold/Knuspolin.conf. Numbers are stored as ints (a 32-bit
// registry value), texts as strings.
//
// Writes reach the file together, once no dialog is open: a new highscore
// writes before its name dialog and after it, and the file must never hold
// the half-moved table in between. QSettings writes the file by a temporary
// file renamed over the old one, so a killed game leaves the table before or
// the table after, never a mix.
//
// A damaged file (truncated, garbage) is read as far as it goes; it is no
// first start. Before the first write replaces it, the damaged file is kept
// beside it as Knuspolin.conf.damaged. A file that cannot be opened at all is
// Unreadable: it reads as empty and takes no writes.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();
    ~QtSettingsStore() override;
    QtSettingsStore(const QtSettingsStore&) = delete;
    QtSettingsStore& operator=(const QtSettingsStore&) = delete;

    StoreStatus status() const override { return status_; }
    std::optional<int> readSetting(const QString& name) override;
    void writeSetting(const QString& name, int value) override;
    std::optional<QString> readTextSetting(const QString& name) override;
    void writeTextSetting(const QString& name, const QString& text, int blockBytes) override;

    // Where the values live: a file path, or the registry key.
    QString location() const { return settings_.fileName(); }
    // Writes what is waiting now, dialogs or not.
    void flush();

private:
    QVariant value(const QString& name) const;
    void write(const QString& name, QVariant value);
    void flushOnceNoDialogIsOpen();
    void setDamagedFileAside();

    class DialogWatcher;

    QSettings settings_;
    StoreStatus status_ = StoreStatus::Ready;
    bool damaged_ = false;
    // Written, not yet in the file.
    std::map<QString, QVariant> pending_;
    QTimer flushTimer_;
    // Only while writes wait for a dialog to close.
    std::unique_ptr<DialogWatcher> dialogWatcher_;
};

}  // namespace knuspolin
