// The window thread and the game thread at the moments where one waits for
// the other: the window answers at once while the game thread plays the
// extra-life animation or waits at the end of a level, and a turn key
// pressed while a ghost is being eaten is taken when the sequence returns.
#include "app/game_menu.h"
#include "app_test_support.h"
#include "media/cue_catalogue.h"
#include "support/flow_platform.h"
#include "support/grids.h"
#include "support/owned_state.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QTemporaryDir>

namespace knuspolin {
namespace {

using testing::waitFor;
using testing::WindowFixture;

// How long the window thread spends on one thing, in ms.
qint64 msFor(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.elapsed();
}

// Sets a level of the test's own up on the window thread, as the load
// command does, and lets the window repaint it.
void playLevel(WindowFixture& f, const QTemporaryDir& folder, std::string_view text, int score) {
    Game& game = f.game();
    const QString path =
        testing::writeLevelFile(folder, QStringLiteral("t.lev"), testing::gridToText(testing::gridFromText(text)));
    game.pause();
    {
        testing::OwnedState owned(game);
        ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
        game.setLives(Game::kStartLives);
        game.setScore(score);
    }
    f.window->invalidate();
    QTest::qWait(20);
    f.sound.clear();
}

// Four pills in a row; the first brings the extra life, the last ends the level.
constexpr std::string_view kPillRow =
    "YYYYYYY\n"
    "YPIIIIY\n"
    "YYYYYYY\n";

TEST(MainWindowHandOver, AnswersAtOnceDuringTheExtraLifeAnimationAndTheLevelEndWaitAndPaintsTheAnimation) {
    WindowFixture f(testing::testScreen(), StoreStatus::Ready, false, /*realTime=*/true);
    f.start();
    testing::ModalAnswerer closesEveryBox;
    QTemporaryDir folder;
    // One point short of the first extra life at intelligence 3.
    playLevel(f, folder, kPillRow, 3 * 2000 - 1);
    testing::PaintCounter paints(f.window->client());
    QWidget* window = f.window.get();
    QMenu* firstMenu = f.window->menuBar()->actions().value(0)->menu();
    ASSERT_NE(firstMenu, nullptr);

    // What a player does while the game thread is busy: steer, pause and go
    // on, open a menu, choose a command.
    const auto playerActions = [&] {
        qint64 slowest = 0;
        slowest = std::max(slowest, msFor([&] { QTest::keyClick(window, Qt::Key_Right); }));
        slowest = std::max(slowest, msFor([&] { QTest::keyClick(window, Qt::Key_Pause); }));
        slowest = std::max(slowest, msFor([&] { QTest::keyClick(window, Qt::Key_Right); }));
        slowest = std::max(slowest, msFor([&] {
                               firstMenu->popup(window->mapToGlobal(QPoint(10, 10)));
                               firstMenu->hide();
                           }));
        slowest = std::max(slowest, msFor([&] {
                               f.window->runCommand(kCmdSound);
                               f.window->runCommand(kCmdSound);
                           }));
        return slowest;
    };

    QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] { return f.sound.count(kLifeGainedCueId) > 0; }));
    paints.count = 0;
    QElapsedTimer animation;
    animation.start();
    QTest::qWait(100);
    EXPECT_LT(playerActions(), 20) << "during the extra-life animation";
    // Steering on all the time, as a player does.
    while (animation.elapsed() < 800) {
        EXPECT_LT(msFor([&] { QTest::keyClick(window, Qt::Key_Right); }), 20);
        QTest::qWait(30);
    }
    EXPECT_GE(paints.count, 12) << "the growing icon's 16 frames are painted";

    // The figure runs on to the right by itself.
    ASSERT_TRUE(waitFor([&] { return f.sound.count(kSmallPillCueId) == 4; }));
    // The last pill is eaten: the game thread waits 500 ms before the level ends.
    QTest::qWait(100);
    EXPECT_LT(playerActions(), 20) << "during the wait at the end of the level";
    // Closing the window meanwhile does not wait for the wait's end either.
    EXPECT_LT(msFor([&] { f.window->close(); }), 20) << "shut-down during the wait at the end of the level";
}

// A ghost that heads for the figure while it is frightened; a way up from
// the tile where they meet.
constexpr std::string_view kGhostToEat =
    "YYYYYY\n"
    "YY-YYY\n"
    "YPIZYY\n"
    "YYYYYY\n"
    "YXYYYY\n";

TEST(MainWindowHandOver, ATurnKeyPressedWhileAGhostIsEatenIsTakenWhenTheSequenceReturns) {
    // In real time, so that the keys are taken before the next ticks.
    WindowFixture f(testing::testScreen(), StoreStatus::Ready, false, /*realTime=*/true);
    f.start();
    testing::ModalAnswerer closesEveryBox;
    Game& game = f.game();
    QTemporaryDir folder;
    playLevel(f, folder, kGhostToEat, 0);
    {
        testing::OwnedState owned(game);
        game.ghosts.setFrightened(1);
    }
    // The keys are pressed while eatGhost runs: they wait in the queue. The
    // pause after the turn keeps the figure where the turn reached it.
    f.sound.onPlay = [&](int cue) {
        if (cue != kGhostEatenCueId) return;
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Pause}) {
            QCoreApplication::postEvent(f.window.get(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        }
    };
    QTest::keyClick(f.window.get(), Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] { return f.sound.count(kGhostEatenCueId) > 0 && game.paused(); }));
    f.sound.onPlay = nullptr;
    // The turn may have come while the game thread ended the contact's tick:
    // the figure takes it once that tick has let the state go.
    const auto turnedUp = [&] {
        testing::OwnedState owned(game);
        return game.player.direction == kUp || game.player.pendingDirection == kUp;
    };
    EXPECT_TRUE(waitFor(turnedUp)) << "the figure turns up";
    EXPECT_TRUE(game.paused());
}

}  // namespace
}  // namespace knuspolin
