// The window as a window manager (openbox) treats it: the 2:1 client area in
// every state the manager can put it in (maximised, the narrowest size, the
// hidden-menu mode with its sizing border), the screen under a closed
// menu repainted before the caption hint blinks, and the frames the game
// puts to the X server itself.
#include "app/game_menu.h"
#include "app/x11_window.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include <functional>

namespace knuspolin::testing {
namespace {

// As fast as a test clock; a wait on the window thread can first look at
// the screen (the caption hint waits there while it blinks).
class WatchingClock final : public Clock {
public:
    std::uint32_t nowMs() override { return now_.load(); }
    void sleepMs(int ms) override {
        now_ += static_cast<std::uint32_t>(std::max(ms, 0));
        // Only the window thread looks at the hook.
        if (QThread::currentThread() == qApp->thread() && atNextWindowThreadWait) {
            const std::function<void()> look = std::move(atNextWindowThreadWait);
            atNextWindowThreadWait = nullptr;
            look();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::function<void()> atNextWindowThreadWait;

private:
    std::atomic<std::uint32_t> now_{100000};
};

QImage grabScreen(QRect area) {
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

double sameFraction(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) same += x.pixel(col, row) == y.pixel(col, row) ? 1 : 0;
    }
    return static_cast<double>(same) / (static_cast<double>(x.width()) * x.height());
}

// The game's window on this display's screen, its stored settings those
// of a second start.
class ManagedWindow {
public:
    ManagedWindow() : store(StoreStatus::Ready) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        WindowOptions options;
        options.nativeFileDialog = false;
        options.watchSizeMove = false;
        window = std::make_unique<MainWindow>(testScreen(screen.width(), screen.height()),
                                              WindowServices{clock, sound, store, false}, options);
    }
    ~ManagedWindow() { window->close(); }
    ManagedWindow(const ManagedWindow&) = delete;
    ManagedWindow& operator=(const ManagedWindow&) = delete;

    void start() {
        ASSERT_NO_FATAL_FAILURE(createAndShow(*window));
        ASSERT_EQ(window->sizeRuleMode(), SizeRuleMode::AspectHint) << "the window manager is seen";
        settle();
    }
    // Waits until the window manager has stopped moving and sizing the window.
    void settle() {
        QRect last;
        QMargins lastFrame;
        for (int round = 0; round < 40; ++round) {
            QTest::qWait(75);
            const QRect now = window->geometry();
            const QMargins frame = x11::frameExtents(window.get());
            if (round > 1 && now == last && frame == lastFrame) return;
            last = now;
            lastFrame = frame;
        }
    }
    QSize client() const { return window->client()->size(); }
    QRect clientOnScreen() const { return QRect(window->client()->mapToGlobal(QPoint(0, 0)), client()); }
    bool menuBarHasOneRow() const {
        const QList<QAction*> menus = window->menuBar()->actions();
        return window->menuBar()->actionGeometry(menus.front()).top() ==
               window->menuBar()->actionGeometry(menus.back()).top();
    }

    WatchingClock clock;
    RecordingSoundPlayer sound;
    MemorySettingsStore store;
    std::unique_ptr<MainWindow> window;
};

// Maximised, the client area is the largest 2:1 one that fits: no bands of
// background beside or below the picture. Full screen keeps 2:1 too.
TEST(WindowManager, AMaximisedWindowIsTheLargestTwoToOneClientThatFits) {
    ManagedWindow f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    for (const bool hiddenMenu : {false, true}) {
        SCOPED_TRACE(hiddenMenu ? "menu hidden" : "menu shown");
        if (hiddenMenu) {
            f.window->runCommand(kCmdToggleMenu);
            f.settle();
        }
        f.window->showMaximized();
        ASSERT_TRUE(waitFor([&] { return f.window->isMaximized(); }));
        f.settle();
        const QSize client = f.client();
        EXPECT_EQ(client.width(), 2 * client.height()) << client.width() << "x" << client.height();
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        const QMargins frame = x11::frameExtents(f.window.get());
        const bool fillsWidth = client.width() + frame.left() + frame.right() >= free.width() - 8;
        const bool fillsHeight = f.window->height() + frame.top() + frame.bottom() >= free.height() - 1;
        EXPECT_TRUE(fillsWidth || fillsHeight)
            << "as large as the screen allows: " << client.width() << "x" << client.height();
        f.window->showNormal();
        ASSERT_TRUE(waitFor([&] { return !f.window->isMaximized(); }));
        f.settle();
        EXPECT_EQ(f.client().width(), 2 * f.client().height()) << "and again when it is restored";
    }
    f.window->showFullScreen();
    ASSERT_TRUE(waitFor([&] { return f.window->isFullScreen(); }));
    f.settle();
    EXPECT_EQ(f.client().width(), 2 * f.client().height())
        << "full screen: " << f.client().width() << "x" << f.client().height();
}

TEST(WindowManager, TheNarrowestWindowIsTwoToOneWithTheMenuBarOnOneRow) {
    ManagedWindow f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    f.window->resize(100, 60);
    f.settle();
    const QSize client = f.client();
    EXPECT_GE(client.width(), 250);
    EXPECT_EQ(client.width(), 2 * client.height()) << client.width() << "x" << client.height();
    EXPECT_TRUE(f.menuBarHasOneRow());

    // Without the menu bar nothing needs more than 250.
    f.window->runCommand(kCmdToggleMenu);
    f.settle();
    f.window->resize(100, 60);
    f.settle();
    EXPECT_EQ(f.client(), QSize(250, 125));
}

// No caption and no menu bar, but a border to size the window by, and the
// client area where it was.
TEST(WindowManager, TheHiddenMenuModeKeepsASizingBorderAndTheClientAreaInPlace) {
    ManagedWindow f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    const QMargins shown = x11::frameExtents(f.window.get());
    const QRect clientBefore = f.clientOnScreen();
    f.window->runCommand(kCmdToggleMenu);
    f.settle();
    const QMargins hidden = x11::frameExtents(f.window.get());
    EXPECT_GT(hidden.left(), 0);
    EXPECT_GT(hidden.right(), 0);
    EXPECT_GT(hidden.bottom(), 0);
    EXPECT_GT(hidden.top(), 0) << "a border all round";
    EXPECT_LT(hidden.top(), shown.top()) << "but no caption";
    EXPECT_EQ(f.clientOnScreen(), clientBefore);

    f.window->resize(800, 500);
    f.settle();
    EXPECT_EQ(f.client(), QSize(800, 400)) << "the window manager sizes it, 2:1";

    f.window->runCommand(kCmdToggleMenu);
    f.settle();
    EXPECT_EQ(x11::frameExtents(f.window.get()), shown) << "the caption is back";
    EXPECT_EQ(f.clientOnScreen().size(), QSize(800, 400));
}

// The menu's command runs while the menu bar still holds the window thread,
// and the caption hint blinks on it for 2.6 s: the screen where the menu
// was shows the game again before the first blink, not the closed menu.
TEST(WindowManager, HidingTheMenuFromTheMenuBarRepaintsWhereTheMenuWasBeforeTheCaptionBlinks) {
    ManagedWindow f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    f.window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return f.window->isActiveWindow(); }));
    const QRect client = f.clientOnScreen();
    const QImage before = grabScreen(client);

    QTest::keyClick(f.window.get(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    f.settle();
    const QRect underMenu = menu->geometry().intersected(client);
    ASSERT_FALSE(underMenu.isEmpty());
    const QRect inClient = underMenu.translated(-client.topLeft());
    ASSERT_LT(sameFraction(grabScreen(underMenu), before.copy(inClient)), 0.5) << "the menu is on the screen";

    QImage duringBlink;
    f.clock.atNextWindowThreadWait = [&] { duringBlink = grabScreen(underMenu); };
    QTest::keyClick(menu, Qt::Key_M);  // "&Menü- und Titelleiste verbergen"
    ASSERT_FALSE(duringBlink.isNull()) << "the caption hint waited";
    EXPECT_GE(sameFraction(duringBlink, before.copy(inClient)), 0.99) << "the game, not the closed menu";
    EXPECT_FALSE(f.window->menuShown());
}

// On an X server the frames go from the thread that presents them straight
// into the client area's window: what the screen shows is the window's
// picture, pixel for pixel, after play, after the window is rebuilt for the
// hidden-menu mode (a new X window to put into) and after a new size.
TEST(WindowManager, TheScreenShowsThePictureAsTheGamePutsIt) {
    ManagedWindow f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    ASSERT_TRUE(f.window->presentsDirectly());
    const auto playThenCompare = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage before = f.window->shownFrame();
        f.window->game().setLives(100);  // caught now and then, never to the end
        f.window->activateWindow();
        QTest::keyClick(f.window.get(), Qt::Key_Left);
        QTest::qWait(300);  // many ticks on the fast clock
        f.window->game().pause();
        QTest::qWait(100);  // the tick under way ends
        f.window->waitUntilShown();
        const QImage picture = f.window->shownFrame();
        ASSERT_EQ(picture.size(), f.client());
        ASSERT_NE(picture, before) << "the game has moved on";
        EXPECT_EQ(sameFraction(grabScreen(f.clientOnScreen()), picture), 1.0);
    };
    playThenCompare("in play");
    f.window->runCommand(kCmdToggleMenu);
    f.settle();
    playThenCompare("menu hidden");
    f.window->resize(700, 400);
    f.settle();
    playThenCompare("resized");
}

}  // namespace
}  // namespace knuspolin::testing
