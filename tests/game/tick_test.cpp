// The tick: its frame, the pill animation, contacts, and the game thread's
// polling rule on virtual time.
#include "flow_fixture.h"

#include <thread>

namespace knuspolin {
namespace {

using testing::FlowTest;

// The figure is walled in on (1, 2); a large and a small pill lie out of its
// reach, so the level never ends.
constexpr std::string_view kStandingFigure =
    "YYYYYY\n"
    "YYYYYY\n"
    "YPYXIY\n";

class PillAnimationTest : public FlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PillAnimationTest, PillsTurnOnEveryDelayPlusOneTick) {
    const int delay = GetParam();
    playGrid(kStandingFigure);
    game.setAnimSpeed(5 - delay);
    steer(kLeft);
    for (int tick = 1; tick <= 14; ++tick) {
        ASSERT_TRUE(game.runTick(gameRandom));
        EXPECT_EQ(game.pillField.frame(), tick / (delay + 1) % PillField::kFrames) << "after tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, PillAnimationTest, ::testing::Values(0, 5));

TEST_F(FlowTest, EachTickShowsOneFrameAndNoneRunsWhilePaused) {
    playGrid(kStandingFigure);
    EXPECT_FALSE(game.runTick(gameRandom)) << "waiting for the first steering key";
    steer(kLeft);
    EXPECT_TRUE(game.runTick(gameRandom));
    game.setModeX(1);
    EXPECT_TRUE(game.runTick(gameRandom));
    game.pause();
    EXPECT_FALSE(game.runTick(gameRandom));
    EXPECT_EQ(log(), (std::vector<std::string>{"frame", "frame 1:1"}));
}

TEST_F(FlowTest, TheTickShowsTheBackBufferItComposed) {
    playGrid(kStandingFigure);
    platform.shell.keepFrames = true;
    steer(kLeft);
    game.runTick(gameRandom);
    ASSERT_EQ(platform.shell.frames.size(), 1u);
    EXPECT_EQ(platform.shell.frames[0], game.backBufferDc.image());
}

// A ghost on (3, 1) heads left at once for the walled-in figure on (1, 1).
constexpr std::string_view kGhostComing =
    "YYYYYY\n"
    "YP-ZYY\n";

TEST_F(FlowTest, ATickWithAContactShowsNoFrameOfItsOwn) {
    playGrid(kGhostComing);
    platform.shell.game = nullptr;  // the contact is sent, and nobody handles it
    steer(kLeft);
    ASSERT_TRUE(tickUntil("contact 1", 40));
    const std::vector<std::string> events = log();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "contact 1") << "nothing shown after the contact";
    EXPECT_EQ(events[events.size() - 2], "frame") << "the tick before showed its frame";
}

TEST_F(FlowTest, AContactIsHandedToTheWindowThreadInsideTheTick) {
    playGrid(kGhostComing);
    steer(kLeft);
    ASSERT_TRUE(tickUntil("contact 1", 40));
    EXPECT_EQ(game.lives, 1) << "loseLife ran within the tick";
    EXPECT_EQ(game.paused, 1);
    EXPECT_FALSE(game.stateMutex().heldByThisThread()) << "the tick gave the lock back";
    EXPECT_FALSE(game.runTick(gameRandom)) << "the level waits for a steering key again";
}

TEST_F(FlowTest, TheGhostsLearnTheNewTileBeforeItsPillsAreEaten) {
    playGrid(
        "YYYY\n"
        "YIPY\n");
    TilePos targetAtCue;
    platform.sound.onCue = [&](int cue) {
        if (cue == 268) targetAtCue = TilePos{game.ghosts.targetX, game.ghosts.targetY};
    };
    steer(kLeft);
    ASSERT_TRUE(tickUntil("cue 268", 20));
    EXPECT_EQ(targetAtCue, (TilePos{1, 1}));
}

// The game thread on virtual time: paused it polls every 50 ms; running, it
// polls every 10 ms and starts a tick only once more than tickDelayMs has
// passed since the previous tick started.
class PollingTest : public FlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PollingTest, TicksStartMoreThanTheDelayApart) {
    const int delay = GetParam();
    playGrid(kStandingFigure);
    game.setTickDelay(delay);
    int pausedPolls = 0;
    platform.clock.onSleep = [&](int ms) {
        if (ms == 50 && ++pausedPolls == 3) steer(kLeft);
    };
    std::vector<std::uint32_t> tickTimes;
    platform.shell.onFrame = [&] {
        tickTimes.push_back(platform.clock.nowMs());
        if (tickTimes.size() == 20) game.stopRequested = 1;
    };

    std::thread gameThread([&] { game.runGameThread(); });
    gameThread.join();

    ASSERT_EQ(tickTimes.size(), 20u);
    for (std::size_t i = 1; i < tickTimes.size(); ++i) {
        const std::uint32_t apart = tickTimes[i] - tickTimes[i - 1];
        EXPECT_GE(apart, static_cast<std::uint32_t>(delay + 1));
        EXPECT_LT(apart, static_cast<std::uint32_t>(delay + 1 + 10)) << "polled every 10 ms";
    }
    const std::vector<std::string> sleeps = platform.log.only({"sleep"});
    ASSERT_GE(sleeps.size(), 3u);
    for (std::size_t i = 0; i < sleeps.size(); ++i) {
        EXPECT_EQ(sleeps[i], i < 3 ? "sleep 50" : "sleep 10") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, PollingTest, ::testing::Values(0, 7, 50));

TEST_F(FlowTest, TheGameThreadLeavesItsLoopWhenStopIsRequested) {
    playGrid(kStandingFigure);
    game.stopRequested = 1;
    std::thread gameThread([&] { game.runGameThread(); });
    gameThread.join();
    EXPECT_TRUE(log().empty());
}

}  // namespace
}  // namespace knuspolin
