#include "app/qt_settings_store.h"

#include "game/highscores.h"
#include "game/settings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <climits>

namespace knuspolin {
namespace {

StoreStatus statusOf(QSettings& settings, bool& damaged) {
#ifdef Q_OS_WIN
    // The registry: a key without values is a new one.
    if (settings.status() != QSettings::NoError) return StoreStatus::Unreadable;
    return settings.allKeys().isEmpty() ? StoreStatus::New : StoreStatus::Ready;
#else
    // A file: only a missing one is new. QSettings parses the file at the
    // first access and only then reports what it found.
    const QFileInfo file(settings.fileName());
    if (!file.exists()) return StoreStatus::New;
    settings.allKeys();
    if (settings.status() == QSettings::AccessError || !file.isFile() || !file.isReadable()) {
        return StoreStatus::Unreadable;
    }
    damaged = settings.status() == QSettings::FormatError;
    return StoreStatus::Ready;
#endif
}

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

// Tells the store when a modal dialog has gone: every window it blocked is
// unblocked then.
class QtSettingsStore::DialogWatcher final : public QObject {
public:
    explicit DialogWatcher(QtSettingsStore& store) : store_(store) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowUnblocked) store_.flushTimer_.start(0);
        return false;
    }

private:
    QtSettingsStore& store_;
};

QtSettingsStore::QtSettingsStore() : settings_(QStringLiteral("Tarvold"), QStringLiteral("Knuspolin")) {
    status_ = statusOf(settings_, damaged_);
    flushTimer_.setSingleShot(true);
    QObject::connect(&flushTimer_, &QTimer::timeout, [this] { flushOnceNoDialogIsOpen(); });
}

QtSettingsStore::~QtSettingsStore() { flush(); }

QVariant QtSettingsStore::value(const QString& name) const {
    if (status_ == StoreStatus::Unreadable) return QVariant();
    const auto waiting = pending_.find(name);
    return waiting != pending_.end() ? waiting->second : settings_.value(name);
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

void QtSettingsStore::write(const QString& name, QVariant value) {
    if (status_ == StoreStatus::Unreadable) return;
    pending_[name] = std::move(value);
    if (!flushTimer_.isActive()) flushTimer_.start(0);
}

// The main loop comes round between commands; inside a dialog (the name of
// a new highscore, the table after it) the writes wait until it has closed.
// A dialog that has just been hidden still runs its own loop until its exec
// returns, before the caller writes what the dialog answered (the name after
// the points): so only the main loop itself writes the file.
void QtSettingsStore::flushOnceNoDialogIsOpen() {
    // Soon after the closing loop has ended, before the caller goes on to
    // anything the main loop runs next.
    constexpr int kRetryMs = 1;
    const bool inNestedLoop = QThread::currentThread()->loopLevel() > 1;
    if (QApplication::activeModalWidget() == nullptr && !inNestedLoop) {
        flush();
        return;
    }
    if (QApplication::activeModalWidget() == nullptr) {
        flushTimer_.start(kRetryMs);
        return;
    }
    if (!dialogWatcher_) {
        dialogWatcher_ = std::make_unique<DialogWatcher>(*this);
        qApp->installEventFilter(dialogWatcher_.get());
    }
}

void QtSettingsStore::flush() {
    flushTimer_.stop();
    dialogWatcher_.reset();
    if (pending_.empty()) return;
    if (damaged_) setDamagedFileAside();
    for (const auto& [name, value] : pending_) settings_.setValue(name, value);
    pending_.clear();
    settings_.sync();
}

// The damaged file stays as it was, beside the one written now; what could
// be read of it goes into the new one, the debris does not.
void QtSettingsStore::setDamagedFileAside() {
    damaged_ = false;
    const QString path = settings_.fileName();
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::copy(path, aside);
    for (const QString& key : settings_.allKeys()) {
        if (!isGameValue(key)) settings_.remove(key);
    }
}

}  // namespace knuspolin
