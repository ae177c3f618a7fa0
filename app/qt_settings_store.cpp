#include "app/qt_settings_store.h"

#include "game/highscores.h"
#include "game/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>

namespace knuspolin {
namespace {

const QString kOrganisation = QStringLiteral("Tarvold");
const QString kApplication = QStringLiteral("Knuspolin");

// The value names the game stores; anything else in a damaged file is debris.
bool isGameValue(const QString& name) {
    for (const SettingInfo& info : kSettings) {
        if (name == valueName(info)) return true;
    }
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        for (const HighscoreField field : {HighscoreField::Name, HighscoreField::Datum, HighscoreField::Punkte}) {
            if (name == highscoreValueName(rank, field)) return true;
        }
    }
    return false;
}

}  // namespace

// Where QSettings("Tarvold", "Knuspolin") keeps its file. The path is
// looked at before QSettings opens it: QSettings reads the file as it is
// constructed, and reading a pipe waits for a writer for ever.
QString QtSettingsStore::filePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".conf"));
}

QtSettingsStore::QtSettingsStore() {
#ifdef Q_OS_WIN
    // The registry: a key without values is a new one.
    settings_ = std::make_unique<QSettings>(kOrganisation, kApplication);
    if (settings_->status() != QSettings::NoError) {
        status_ = StoreStatus::Unreadable;
        settings_.reset();
        return;
    }
    status_ = settings_->allKeys().isEmpty() ? StoreStatus::New : StoreStatus::Ready;
#else
    // A file: only a missing one is new; only a regular one is opened.
    path_ = filePath();
    const QFileInfo file(path_);
    if (!file.exists()) {
        status_ = StoreStatus::New;
    } else if (!file.isFile() || !file.isReadable()) {
        status_ = StoreStatus::Unreadable;
        return;
    }
    settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    // QSettings reports what it found in the file only after a first access.
    settings_->allKeys();
    if (settings_->status() == QSettings::AccessError) {
        status_ = StoreStatus::Unreadable;
        settings_.reset();
        return;
    }
    damaged_ = settings_->status() == QSettings::FormatError;
#endif
}

// Whatever a group left waiting (a group cut short by an exception).
QtSettingsStore::~QtSettingsStore() {
    if (settings_) save();
}

QString QtSettingsStore::location() const { return settings_ ? settings_->fileName() : path_; }

QVariant QtSettingsStore::value(const QString& name) const {
    if (!settings_) return QVariant();
    const auto waiting = grouped_.find(name);
    return waiting != grouped_.end() ? waiting->second : settings_->value(name);
}

std::optional<int> QtSettingsStore::readSetting(const QString& name) {
    const QVariant stored = value(name);
    // QVariant's toInt cuts a longer number down to its low 32 bits; a
    // 32-bit value never stood in the file as one.
    bool ok = false;
    const qlonglong number = stored.toLongLong(&ok);
    if (!stored.isValid() || !ok || number < INT_MIN || number > INT_MAX) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<QString> QtSettingsStore::readTextSetting(const QString& name) {
    const QVariant stored = value(name);
    if (!stored.isValid() || !stored.canConvert<QString>()) return std::nullopt;
    return stored.toString();
}

void QtSettingsStore::writeSetting(const QString& name, int value) { write(name, value); }

void QtSettingsStore::writeTextSetting(const QString& name, const QString& text, int) { write(name, text); }

void QtSettingsStore::beginWriteGroup() { ++openGroups_; }

void QtSettingsStore::endWriteGroup() {
    if (openGroups_ > 0 && --openGroups_ == 0) save();
}

// QSettings itself writes what it was given whenever the event loop comes
// round, also inside a dialog: a group's values wait here until it ends.
void QtSettingsStore::write(const QString& name, const QVariant& value) {
    if (status_ == StoreStatus::Unreadable || !settings_) return;
    grouped_[name] = value;
    if (openGroups_ == 0) save();
}

void QtSettingsStore::save() {
    if (grouped_.empty()) return;
    if (damaged_) setDamagedFileAside();
    for (const auto& [name, value] : grouped_) settings_->setValue(name, value);
    grouped_.clear();
    settings_->sync();
}

// The damaged file stays as it was, beside the one written now; what could
// be read of it goes into the new one, the debris does not.
void QtSettingsStore::setDamagedFileAside() {
    damaged_ = false;
    const QString path = settings_->fileName();
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::copy(path, aside);
    for (const QString& key : settings_->allKeys()) {
        if (!isGameValue(key)) settings_->remove(key);
    }
}

}  // namespace knuspolin
