#pragma once

#include "app/main_window.h"
#include "platform/settings_store.h"
#include "platform/sound_player.h"
#include "tests/support/qt_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace knuspolin::evidence {

// Looks at the active modal widget every few milliseconds and hands it to
// the answer, with the number of times it has been handed over before. Each
// look is a fresh single-shot timer, so that a modal opened from inside an
// answer (a question behind a button) is answered too.
class ModalWatcher {
public:
    using Answer = std::function<void(QWidget* modal, int round)>;

    explicit ModalWatcher(Answer answer, int periodMs = 2)
        : answer_(std::move(answer)), periodMs_(periodMs), guard_(std::make_unique<QObject>()) {
        schedule();
    }

private:
    void schedule() {
        QTimer::singleShot(periodMs_, guard_.get(), [this] {
            schedule();
            look();
        });
    }
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (modal != current_) {
            current_ = modal;
            round_ = 0;
        }
        answer_(modal, round_++);
    }

    Answer answer_;
    int periodMs_;
    std::unique_ptr<QObject> guard_;
    QPointer<QWidget> current_;
    int round_ = 0;
};

// The game's window as the evidence runs start it: on the screen of a
// classic desktop, with Qt's own file dialog, and, on a first start, no font
// to copy (from the folder fonts) and 16-bit colour, so that every notice of
// a first start shows.
inline std::unique_ptr<MainWindow> makeWindow(Clock& clock, SoundPlayer& sound, SettingsStore& store,
                                              const QTemporaryDir& fonts, bool watchSizeMove = false) {
    WindowOptions options;
    options.nativeFileDialog = false;
    options.watchSizeMove = watchSizeMove;
    options.fontSource = fonts.filePath(QStringLiteral("missing.ttf"));
    options.fontFolder = fonts.filePath(QStringLiteral("fonts"));
    options.colourDepth = 16;
    return std::make_unique<MainWindow>(ScreenMetrics{1280, 1024, 41, 4, 4},
                                        WindowServices{clock, sound, store, store.status() == StoreStatus::New},
                                        options);
}

// Presses the box's button of that kind, if it has one; true when pressed.
inline bool pressBoxButton(QWidget* modal, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr || box->button(which) == nullptr) return false;
    box->button(which)->click();
    return true;
}

inline QAbstractButton* buttonNamed(QWidget* modal, const char* name) {
    return modal->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

}  // namespace knuspolin::evidence
