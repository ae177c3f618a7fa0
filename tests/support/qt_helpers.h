#pragma once

// Helpers for the tests that run the real window: time that runs as fast as
// the program, and closing whatever modal box or dialog a test did not expect.
#include "platform/clock.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace knuspolin::testing {

// A sleep moves the clock on at once and gives the real thread only a
// moment, so the window's waits cost nothing and a paused game thread does
// not spin.
class FastClock final : public Clock {
public:
    std::uint32_t nowMs() override { return now_.load(); }
    void sleepMs(int ms) override {
        now_ += static_cast<std::uint32_t>(std::max(ms, 0));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

private:
    std::atomic<std::uint32_t> now_{100000};
};

// Closes a modal as its default or first button does, or ends a dialog
// with that result.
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

}  // namespace knuspolin::testing
