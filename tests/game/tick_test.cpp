// The tick: its frame, the pill animation and contacts.
#include "flow_fixture.h"

namespace knuspolin {
namespace {

using testing::FlowTest;

// Drives the game one tick at a time on small text grids and checks what each tick shows, animates
// and reports. A test loads a grid, steers left to end the wait for a key, then calls runTick
// directly or through tickUntil. Results are read from the event log, the kept frames or the game
// state.
class PillAnimationTest : public FlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PillAnimationTest, PillsTurnOnEveryDelayPlusOneTick) {
    const int delay = GetParam();
    playGrid(testing::kStandingFigure);
    game.setAnimSpeed(5 - delay);
    steer(kLeft);
    for (int tick = 1; tick <= 14; ++tick) {
        ASSERT_TRUE(game.runTick(gameRandom));
        // Integer division holds a frame for delay + 1 ticks: with delay 5, ticks 1 to 5 give
        // frame 0, tick 6 gives 1 and tick 12 gives 2. With delay 0 the frame moves on every tick.
        EXPECT_EQ(game.pillField.frame(), tick / (delay + 1) % PillField::kFrames) << "after tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, PillAnimationTest, ::testing::Values(0, 5));

TEST_F(FlowTest, EachTickShowsOneFrameAndNoneRunsWhilePaused) {
    playGrid(testing::kStandingFigure);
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
    playGrid(testing::kStandingFigure);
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
    // The contact is sent while the window goes away: nobody handles it.
    platform.attach(game);
    // Copied before the handler is replaced, so the new one can still pass the message on to it.
    const auto logContact = game.onMessageSent;
    game.onMessageSent = [&](const GameMessage& message) {
        logContact(message);
        game.stopRequested = 1;
    };
    steer(kLeft);
    ASSERT_TRUE(tickUntil("contact 1", 40));
    const std::vector<std::string> events = log();
    // With fewer than two events, the unsigned size() - 2 below would wrap round and index out of
    // range.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "contact 1") << "nothing shown after the contact";
    EXPECT_EQ(events[events.size() - 2], "frame") << "the tick before showed its frame";
}

TEST_F(FlowTest, AContactIsHandedToTheWindowThreadInsideTheTick) {
    playGrid(kGhostComing);
    steer(kLeft);
    ASSERT_TRUE(tickUntil("contact 1", 40));
    EXPECT_EQ(game.lives, 1) << "loseLife ran within the tick";
    EXPECT_EQ(game.paused(), 1);
    EXPECT_FALSE(game.ownedHere()) << "the tick gave the state back";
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
    // The figure starts on (2, 1) and steers left, so the tile it enters is (1, 1).
    EXPECT_EQ(targetAtCue, (TilePos{1, 1}));
}

}  // namespace
}  // namespace knuspolin
