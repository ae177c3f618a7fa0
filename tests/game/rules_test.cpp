// The play phase's transitions and the keyboard table, as tables.
#include "flow_fixture.h"
#include "game/commands.h"
#include "game/play_phase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace knuspolin {
namespace {

using P = PlayPhase;
using E = PhaseEvent;

// Runs each row through nextPhase, which decides from the phase and the event alone. Winning a
// user level shows why there are two ended phases: from LevelCleared it leads to EndedAfterStart,
// from WaitingForStart to Ended, so the fact that the level had been started is kept.
TEST(PlayPhase, EveryTransitionAsTheTableSays) {
    struct Case {
        P from;
        E event;
        P to;
    };
    const Case cases[] = {
        {P::WaitingForStart, E::Pause, P::WaitingForStart},
        {P::WaitingForStart, E::Resume, P::WaitingForStart},  // resume needs a started level
        {P::WaitingForStart, E::SteeringKey, P::Running},
        {P::Running, E::Pause, P::Interrupted},
        {P::Interrupted, E::Resume, P::Running},
        {P::Interrupted, E::SteeringKey, P::Running},
        {P::Running, E::LastPillEaten, P::LevelCleared},
        {P::Interrupted, E::LastPillEaten, P::LevelCleared},  // paused while the tick ran
        {P::LevelCleared, E::Resume, P::LevelCleared},        // a cleared level does not run on
        {P::LevelCleared, E::SteeringKey, P::LevelCleared},
        {P::LevelCleared, E::LevelSetUp, P::WaitingForStart},
        {P::Running, E::LifeLost, P::WaitingForStart},
        {P::WaitingForStart, E::GameOver, P::Ended},
        {P::LevelCleared, E::UserLevelWon, P::EndedAfterStart},
        {P::WaitingForStart, E::UserLevelWon, P::Ended},
        {P::Ended, E::SteeringKey, P::EndedAfterStart},  // starts nothing
        {P::Ended, E::Resume, P::Ended},
        {P::EndedAfterStart, E::Pause, P::EndedAfterStart},
        {P::Ended, E::LevelSetUp, P::WaitingForStart},
    };
    for (const Case& c : cases) {
        // The numbers in the message are the enumerators' values; they identify the failing row,
        // since the loop has no index.
        EXPECT_EQ(nextPhase(c.from, c.event), c.to)
            << "from " << static_cast<int>(c.from) << " on " << static_cast<int>(c.event);
    }
}

// The flags stand in the order paused, levelStarted, gameEnded. Interrupted and LevelCleared give
// the same 1, 1, 0, so code that must tell a pause from a cleared level has to ask for the phase
// and not for the flags.
TEST(PlayPhase, TheFlagsReadOffEachPhase) {
    struct Case {
        P phase;
        PhaseFlags flags;
    };
    const Case cases[] = {
        {P::WaitingForStart, {1, 0, 0}}, {P::Running, {0, 1, 0}}, {P::Interrupted, {1, 1, 0}},
        {P::LevelCleared, {1, 1, 0}},    {P::Ended, {1, 0, 1}},   {P::EndedAfterStart, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const PhaseFlags flags = phaseFlags(c.phase);
        EXPECT_EQ(flags.paused, c.flags.paused) << static_cast<int>(c.phase);
        EXPECT_EQ(flags.levelStarted, c.flags.levelStarted) << static_cast<int>(c.phase);
        EXPECT_EQ(flags.gameEnded, c.flags.gameEnded) << static_cast<int>(c.phase);
    }
}

using testing::FlowTest;

TEST_F(FlowTest, TheKeyboardTableSteersPausesOrAsksForANewGame) {
    playGrid(testing::kStandingFigure);
    WindowRules rules(game);
    struct Case {
        int key;
        int direction;  // -1: the key steers not
    };
    // The keypad steers like the arrow keys, with 5 as a second key for down beside 2.
    const Case cases[] = {
        {vk::kLeft, kLeft},    {vk::kUp, kUp},
        {vk::kRight, kRight},  {vk::kDown, kDown},
        {vk::kNumpad2, kDown}, {vk::kNumpad4, kLeft},
        {vk::kNumpad5, kDown}, {vk::kNumpad6, kRight},
        {vk::kNumpad8, kUp},   {'A', -1},
        {vk::kReturn, -1},     {vk::kSpace, -1},
    };
    // steeringDirection only translates the key; the game's state plays no part until keyDown.
    for (const Case& c : cases) EXPECT_EQ(steeringDirection(c.key), c.direction) << c.key;

    // None says that the key means nothing here, Done that it was taken, even if it had no effect.
    EXPECT_EQ(rules.keyDown('A'), KeyEffect::None);
    EXPECT_EQ(rules.keyDown(vk::kReturn), KeyEffect::Done) << "during a game Enter does nothing";
    EXPECT_EQ(rules.keyDown(vk::kLeft), KeyEffect::Done);
    EXPECT_EQ(game.phase(), PlayPhase::Running);
    EXPECT_EQ(game.player.direction, kLeft) << "between ticks the figure takes the turn at once";
    EXPECT_EQ(rules.keyDown(vk::kPause), KeyEffect::Done);
    EXPECT_EQ(game.phase(), PlayPhase::Interrupted);
    // Ends the game directly, since Enter and Space ask for a new one only after the end.
    game.changePhase(PhaseEvent::GameOver);
    EXPECT_EQ(rules.keyDown(vk::kSpace), KeyEffect::NewGameWanted);
    // The second key gets the same answer as the first: keyDown reports the wish and leaves the
    // start to its caller. Had Space started a game, Enter would now return Done.
    EXPECT_EQ(rules.keyDown(vk::kReturn), KeyEffect::NewGameWanted);
}

// A steering key while a tick runs goes into the mailbox; the next tick
// hands it to the figure before it moves.
TEST_F(FlowTest, ASteeringKeyDuringATickIsTakenAtTheStartOfTheNext) {
    playGrid(testing::kStandingFigure);
    steer(kLeft);
    // The tick runs on another thread and waits, at its frame, for the key.
    std::atomic<bool> inTick = false;
    // The two flags form a handshake. inTick tells this thread that the tick has reached its
    // frame, and steered lets the tick go on; so the key is certain to fall inside the tick. They
    // are atomic because both threads use them.
    std::atomic<bool> steered = false;
    platform.shell.onFrame = [&] {
        inTick = true;
        while (!steered) std::this_thread::yield();
    };
    std::thread ticker([&] { game.runTick(gameRandom); });
    while (!inTick) std::this_thread::yield();
    // The tick owns the state at this moment, so the call may leave the direction in the mailbox
    // but not touch the figure.
    game.steer(kUp);
    steered = true;
    // The figure may be read here only after the tick's thread has ended.
    ticker.join();
    // The next tick draws a frame too and should not run the handshake again.
    platform.shell.onFrame = nullptr;
    ASSERT_TRUE(steered);
    EXPECT_NE(game.player.direction, kUp) << "not during the tick";
    game.runTick(gameRandom);
    EXPECT_EQ(game.player.direction, kUp);
}

#ifndef NDEBUG
// In a debug build a window-side operation that finds the state owned by
// the other thread stops the program instead of racing with it.
TEST_F(FlowTest, AWindowSideOperationOnStateItDoesNotOwnStopsADebugBuild) {
    // In this style the child process starts the test program anew and runs this test up to the
    // death check, so it has its own game thread. A plain fork would copy only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::atomic<bool> holding = false;
    std::atomic<bool> done = false;
    std::thread gameThread([&] {
        // The thread that takes the state has to release it as well, so it stays alive and holds
        // it until done is set.
        ASSERT_TRUE(game.ownership().tryTake());
        holding = true;
        while (!done) std::this_thread::yield();
        game.ownership().release();
    });
    while (!holding) std::this_thread::yield();
    // The stop happens in the child process; the text is matched against its error output. This
    // process goes on, so its game thread still has to be told to finish before the join.
    EXPECT_DEATH(game.setUpLevel(0, Game::kBuiltinSource), "does not own");
    done = true;
    gameThread.join();
}
#endif

}  // namespace
}  // namespace knuspolin
