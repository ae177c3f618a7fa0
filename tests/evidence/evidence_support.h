#pragma once

#include "platform/clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace knuspolin::evidence {

// Time that runs as fast as the program: a sleep moves the clock on at once
// and naps for a moment of real time, so that a paused game thread does not
// spin and the window's animations cost nothing.
class FastClock final : public Clock {
public:
    std::uint32_t nowMs() override { return now_.load(); }
    void sleepMs(int ms) override {
        now_ += static_cast<std::uint32_t>(ms > 0 ? ms : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

private:
    std::atomic<std::uint32_t> now_{100000};
};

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

// Closes a modal as its default or first button does, or ends a dialog.
inline void closeModal(QWidget* modal, int result = 0) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* button = box->defaultButton();
        if (button == nullptr) button = box->buttons().value(0);
        if (button != nullptr) {
            button->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(result);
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
