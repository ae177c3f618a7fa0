#include "app/qt_settings_store.h"

#include <QFileInfo>

namespace knuspolin {
namespace {

StoreStatus statusOf(const QSettings& settings) {
#ifdef Q_OS_WIN
    // The registry: a key without values is a new one.
    if (settings.status() != QSettings::NoError) return StoreStatus::Unreadable;
    return settings.allKeys().isEmpty() ? StoreStatus::New : StoreStatus::Ready;
#else
    // A file: only a missing one is new. QSettings reads a file it cannot
    // parse or open as empty, which must not pass for a first start.
    const QFileInfo file(settings.fileName());
    if (!file.exists()) return StoreStatus::New;
    if (settings.status() != QSettings::NoError || !file.isReadable()) return StoreStatus::Unreadable;
    return StoreStatus::Ready;
#endif
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QStringLiteral("Tarvold"), QStringLiteral("Knuspolin")), status_(statusOf(settings_)) {}

std::optional<int> QtSettingsStore::readSetting(const QString& name) {
    if (status_ == StoreStatus::Unreadable) return std::nullopt;
    const QVariant value = settings_.value(name);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok) return std::nullopt;
    return number;
}

void QtSettingsStore::writeSetting(const QString& name, int value) {
    if (status_ == StoreStatus::Unreadable) return;
    settings_.setValue(name, value);
    settings_.sync();
}

std::optional<QString> QtSettingsStore::readTextSetting(const QString& name) {
    if (status_ == StoreStatus::Unreadable) return std::nullopt;
    const QVariant value = settings_.value(name);
    if (!value.isValid() || !value.canConvert<QString>()) return std::nullopt;
    return value.toString();
}

void QtSettingsStore::writeTextSetting(const QString& name, const QString& text, int) {
    if (status_ == StoreStatus::Unreadable) return;
    settings_.setValue(name, text);
    settings_.sync();
}

}  // namespace knuspolin
