// Entering a tile: pills and their points, extra lives, the end of a level.
#include "flow_fixture.h"

namespace knuspolin {
namespace {

using testing::appendTimes;
using testing::FlowTest;

// Level 1: a small pill on (1, 1), a large one on (2, 1), the start tile
// (15, 11) is plain floor.
constexpr TilePos kSmallPill{1, 1};
// Positions are given as column, then row.
constexpr TilePos kLargePill{2, 1};
constexpr TilePos kFloor{15, 11};

// The expected values for one intelligence. The life step grows evenly by 2000 per stage, but the
// pill values do not: the small pill doubles each time, the large one goes 15, 30, 50, 100.
struct PillValues {
    int intelligence;
    int smallPill;
    int largePill;
    int lifeStep;
};

class PillValueTest : public FlowTest, public ::testing::WithParamInterface<PillValues> {};

TEST_P(PillValueTest, PillsScoreByIntelligence) {
    const PillValues v = GetParam();
    playBuiltin(0);
    game.setIntelligence(v.intelligence);

    // reachTile is called directly, without moving the figure, so the test covers the entering of
    // a tile and nothing of the movement.
    game.reachTile(kSmallPill.col, kSmallPill.row, gameRandom);
    EXPECT_EQ(game.score, v.smallPill);
    EXPECT_EQ(game.pillsLeft, 224);
    EXPECT_EQ(game.tileMap.showsCell(kSmallPill.col, kSmallPill.row), 0);
    const SheetCell floor = kFloorCell;
    // Tiles are 30 pixels wide, so this is the middle of the tile: (1, 1) gives pixel (45, 45). It
    // must match the middle of the floor cell on the tile sheet.
    EXPECT_EQ(game.mazeDc.pixel(kSmallPill.col * 30 + 15, kSmallPill.row * 30 + 15),
              game.tileSheetDc.pixel(floor.x + 15, floor.y + 15))
        << "the eaten pill's tile shows floor";

    game.reachTile(kLargePill.col, kLargePill.row, gameRandom);
    EXPECT_EQ(game.score, v.smallPill + v.largePill);
    EXPECT_EQ(game.pillsLeft, 223);
    EXPECT_EQ(game.player.speed, 2);
    EXPECT_EQ(game.ghosts.frightMode, 1);
    for (int i = 0; i < game.ghosts.ghostCount; ++i) EXPECT_EQ(game.ghosts.ghost(i).frightened, 1);

    // Entering the emptied tile again adds neither points nor a cue, which is why the log below
    // holds just the two cues.
    game.reachTile(kLargePill.col, kLargePill.row, gameRandom);
    EXPECT_EQ(game.score, v.smallPill + v.largePill) << "an eaten pill is gone";
    EXPECT_EQ(log(), (std::vector<std::string>{"cue 268", "cue 301"}));
}

TEST_P(PillValueTest, AScoreThatReachesTheStepExactlyGrantsALife) {
    const PillValues v = GetParam();
    playBuiltin(0);
    game.setIntelligence(v.intelligence);
    // With intelligence 1 this is 2000 - 5 - 1 = 1994; the pill makes it 1999 and no life is due.
    // Below, 1995 + 5 = 2000 meets the step exactly and is enough.
    game.score = v.lifeStep - v.smallPill - 1;
    game.reachTile(kSmallPill.col, kSmallPill.row, gameRandom);
    EXPECT_EQ(game.lives, 2) << "one point short";

    game.score = v.lifeStep - v.smallPill;
    game.reachTile(kSmallPill.col, kSmallPill.row + 1, gameRandom);  // (1, 2) is a small pill too
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.nextLifeStep, 2);
    // Both pills sound first, then the life's cue. The icon grows in 16 frames and the repaint
    // makes 17.
    std::vector<std::string> expected{"cue 268", "cue 268", "cue 320"};
    appendTimes(expected, 16, {"frame", "sleep 50"});
    expected.push_back("frame");  // the repaint that shows the whole frame again
    EXPECT_EQ(log(), expected);
}

INSTANTIATE_TEST_SUITE_P(Intelligence, PillValueTest,
                         ::testing::Values(PillValues{1, 5, 15, 2000}, PillValues{2, 10, 30, 4000},
                                           PillValues{3, 20, 50, 6000}, PillValues{4, 40, 100, 8000}));

TEST_F(FlowTest, AfterTheIntelligenceWasLoweredEveryTileGrantsOneLifeUntilTheStepPassesTheScore) {
    playBuiltin(0);
    game.score = 20000;  // six thousands per life at intelligence 3: three were due
    game.nextLifeStep = 4;
    game.setIntelligence(1);  // now two thousand per life: steps 4 .. 10 are all reached
    // Each tile entered grants at most one life, even if several steps have been passed. At 2000
    // per life, 20000 points cover steps 4 to 10, which is seven lives; step 11 would need 22000,
    // so tiles 8 and 9 bring nothing.
    for (int tile = 1; tile <= 9; ++tile) {
        game.reachTile(kFloor.col, kFloor.row, gameRandom);
        EXPECT_EQ(game.lives, 2 + std::min(tile, 7)) << "tile " << tile;
    }
    EXPECT_EQ(game.nextLifeStep, 11);
    EXPECT_EQ(platform.log.count("cue 320"), 7) << "each life with its own animation";
}

TEST_F(FlowTest, TheThirteenthLifeGrowsAtTheTwelfthIconPlace) {
    playBuiltin(0);
    game.setLives(12);
    // The plain floor tile adds no points, so this score alone has to reach the step.
    game.score = 6000;
    platform.shell.keepFrames = true;
    game.reachTile(kFloor.col, kFloor.row, gameRandom);
    EXPECT_EQ(game.lives, 13);
    // Sixteen growing frames and the closing repaint. The count must be right before index 15, the
    // last growing frame, is compared.
    ASSERT_EQ(platform.shell.frames.size(), 17u);
    // The first frame has no icon yet, the sixteenth the whole icon at x 670.
    Surface expected(platform.shell.frames[0]);
    game.lifeIcon.draw(expected, 670, 0, 30, 30, 0, 0);
    EXPECT_EQ(platform.shell.frames[15], expected.image());
}

TEST_F(FlowTest, AGhostEatenOverTheStepGrantsTheLifeOnlyOnTheNextTile) {
    playBuiltin(0);
    game.score = 5990;
    // Adds 50 points and so passes 6000, but eatGhost does not look for a due life. That happens
    // in reachTile, even on a tile without a pill.
    game.eatGhost();
    EXPECT_EQ(game.score, 6040);
    EXPECT_EQ(game.lives, 2);
    game.reachTile(kFloor.col, kFloor.row, gameRandom);
    EXPECT_EQ(game.lives, 3);
}

TEST_F(FlowTest, TheLastPillBeingLargeStillBoostsAndFrightensAndEndsTheLevel) {
    playGrid(
        "YYYYYY\n"
        "YXPYZY\n");
    steer(kLeft);
    // The checks that follow describe the state after the level's end, so the test stops if it is
    // not reached within 20 ticks.
    ASSERT_TRUE(tickUntil("level done", 20));
    EXPECT_EQ(game.pillsLeft, 0);
    EXPECT_EQ(game.paused(), 1);
    EXPECT_EQ(game.player.speed, 2);
    EXPECT_EQ(game.ghosts.frightMode, 1);
    // Adds nothing to the log: the last event stays the frame of the tick that ended the level.
    game.runTick(gameRandom);  // the loop idles from here on
    const std::vector<std::string> events = log();
    const std::vector<std::string> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"cue 301", "sleep 500", "level done", "frame"}))
        << "the tick finishes its frame after posting";
}

TEST_F(FlowTest, ALevelWithoutPillsEndsOnTheFirstTileEntered) {
    playGrid(
        "YYYY\n"
        "Y-PY\n");
    // No pills at the start does not end the level by itself. The count is looked at when a tile
    // is entered, so the figure has to move first.
    EXPECT_EQ(game.pillsLeft, 0);
    steer(kLeft);
    EXPECT_TRUE(tickUntil("level done", 10));
}

TEST_F(FlowTest, PointsNeverWrapIntoANegativeScore) {
    playBuiltin(0);
    // Seven below the largest 32-bit int, so any value of a large pill goes past it. The sum has
    // to stop at the limit, since signed overflow is undefined in C++.
    game.score = 2147483640;
    game.nextLifeStep = 1000000;  // keeps the extra life out of it
    game.reachTile(kLargePill.col, kLargePill.row, gameRandom);
    EXPECT_EQ(game.score, 2147483647);
}

}  // namespace
}  // namespace knuspolin
