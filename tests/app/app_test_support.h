#pragma once

#include "app/main_window.h"
#include "platform/clock.h"
#include "platform/memory_settings_store.h"
#include "support/qt_helpers.h"
#include "support/recording_sound.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace knuspolin::testing {

// A modal box or dialog as a test saw it.
struct SeenModal {
    QString name;  // the dialog's object name; "QMessageBox" for a box
    QString caption;
    QString text;  // a box's text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the modal boxes and dialogs that open while it lives, one answer
// each, in order, and remembers every one it saw. A modal with no answer
// left is closed as with Escape or its default button, so that a test never
// hangs in an unexpected box.
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget* modal)>;

    ModalAnswerer() : guard_(std::make_unique<QObject>()) { schedule(); }

    ModalAnswerer& then(Answer answer) {
        answers_.push_back(std::move(answer));
        return *this;
    }
    const std::vector<SeenModal>& seen() const { return seen_; }
    std::vector<QString> captions() const {
        std::vector<QString> result;
        for (const SeenModal& modal : seen_) result.push_back(modal.caption);
        return result;
    }
    int answersLeft() const { return static_cast<int>(answers_.size()); }

private:
    // A fresh timer each time, so that a modal opened from inside an answer
    // is answered too.
    void schedule() {
        QTimer::singleShot(5, guard_.get(), [this] {
            schedule();
            poll();
        });
    }
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        for (const QPointer<QWidget>& done : handled_) {
            if (done == modal) return;
        }
        handled_.emplace_back(modal);
        SeenModal entry{modal->objectName(), modal->windowTitle(), QString(), QMessageBox::NoIcon};
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            entry.name = QStringLiteral("QMessageBox");
            entry.text = box->text();
            entry.icon = box->icon();
        }
        seen_.push_back(entry);
        if (answers_.empty()) {
            closeModal(modal);
            return;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    std::unique_ptr<QObject> guard_;
    std::deque<Answer> answers_;
    std::vector<QPointer<QWidget>> handled_;
    std::vector<SeenModal> seen_;
};

// Answers for a box: press its OK, Yes or No.
inline ModalAnswerer::Answer pressBoxButton(QMessageBox::StandardButton which) {
    return [which](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->objectName().toStdString();
        QAbstractButton* button = box->button(which);
        ASSERT_NE(button, nullptr);
        button->click();
    };
}
inline ModalAnswerer::Answer pressOk() { return pressBoxButton(QMessageBox::Ok); }

// Clicks the push button of that object name in a dialog.
inline void clickChild(QWidget* modal, const char* name) {
    auto* button = modal->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Waits (processing events) until the condition holds, at most timeoutMs.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// Counts the paints a widget gets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// Creation, show and the level 1 notice answered.
inline void createAndShow(MainWindow& window) {
    window.create();
    ModalAnswerer answers;
    answers.then(pressOk());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitFor([&] { return answers.answersLeft() == 0 && QApplication::activeModalWidget() == nullptr; }));
}

// A screen of 1280 x 1024 with the frame sizes of a classic desktop.
inline ScreenMetrics testScreen(int width = 1280, int height = 1024) { return ScreenMetrics{width, height, 41, 4, 4}; }

// The real main window with recorded cues, a store in memory and fast time.
// It starts as every start after the first: with the stored settings.
class WindowFixture {
public:
    explicit WindowFixture(ScreenMetrics screen = testScreen(), StoreStatus status = StoreStatus::Ready,
                           bool watchSizeMove = false, bool realTime = false)
        : store(status) {
        WindowOptions options;
        options.nativeFileDialog = false;
        options.watchSizeMove = watchSizeMove;
        Clock& time = realTime ? static_cast<Clock&>(systemClock) : clock;
        window = std::make_unique<MainWindow>(screen, WindowServices{time, sound, store, status == StoreStatus::New},
                                              options);
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;
    ~WindowFixture() {
        if (window) window->close();
    }

    void start() {
        ASSERT_NO_FATAL_FAILURE(createAndShow(*window));
        sound.clear();
    }

    Game& game() { return window->game(); }

    FastClock clock;
    SystemClock systemClock;  // for the tests that measure the window's answers in real time
    RecordingSoundPlayer sound;
    MemorySettingsStore store;
    std::unique_ptr<MainWindow> window;
};

}  // namespace knuspolin::testing
