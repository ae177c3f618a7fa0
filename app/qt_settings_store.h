#pragma once

#include "platform/settings_store.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

namespace knuspolin {

// The settings and the highscore table in QSettings("Tarvold", "Knuspolin"):
// on Windows the registry key HKCU\Software\Tarvold\Knuspolin, elsewhere
// ~/.config/Tarvold/Knuspolin.conf. Numbers are stored as ints (a 32-bit
// registry value), texts as strings.
//
// Every value reaches the file when it is written, so that a crash or a kill
// loses nothing that was changed; a write group (a new highscore with its
// name, a reset of the table, the first start's defaults) reaches it in one
// write when the group ends, so the file never holds a half-moved table.
// QSettings writes the file by a temporary file renamed over the old one, so
// a killed game leaves the values before or after a write, never a mix.
//
// A damaged file (truncated, garbage) is read as far as it goes; it is no
// first start. Before the first write replaces it, the damaged file is kept
// beside it as Knuspolin.conf.damaged. A file that cannot be opened at all,
// or a path that is no regular file (a folder, a pipe), is Unreadable: it is
// never opened, reads as empty and takes no writes.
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
    void beginWriteGroup() override;
    void endWriteGroup() override;

    // Where the values live: a file path, or the registry key.
    QString location() const;
    // The file the store uses where it is a file, found without opening it.
    static QString filePath();

private:
    QVariant value(const QString& name) const;
    void write(const QString& name, const QVariant& value);
    void save();
    void setDamagedFileAside();

    // Only when the store can be read: opening QSettings reads the file at once.
    std::unique_ptr<QSettings> settings_;
    QString path_;
    StoreStatus status_ = StoreStatus::Ready;
    bool damaged_ = false;
    int openGroups_ = 0;
    // Written inside the open write group, not yet handed to QSettings.
    std::map<QString, QVariant> grouped_;
};

}  // namespace knuspolin
