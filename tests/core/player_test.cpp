/*
 * Checks how the player figure steers, moves, animates, boosts and draws. A test requests a
 * direction and then calls tick, which draws into a frame and, in kMove mode, also steps. A tile
 * is 10 steps or 30 pixels wide, and tick returns the tile just entered or kNoTileEntered. A
 * request takes effect at once when the figure stands on a tile or reverses; between tiles other
 * requests wait in pendingDirection until arrival.
 */
#include "actors/player.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace knuspolin {
namespace {

// A player on a plus-shaped crossing of corridors: row 5 walkable from column
// 1 to 28 and column 10 walkable from row 1 to 13.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        // markWalkable takes the row first, while setStart, place, walkable and TilePos take the
        // column first. Swapping them would silently open other tiles.
        for (int col = 1; col <= 28; ++col) player.markWalkable(5, col);
        for (int row = 1; row <= 13; ++row) player.markWalkable(row, 10);
        player.setStart(10, 5);
    }

    // Runs move ticks until a tile is entered (at most 20); returns it.
    TilePos moveToNextTile() {
        // One tile takes ten ticks at speed 1, so 20 is ample, and the limit ends the loop when
        // the figure is stuck at a wall.
        for (int i = 0; i < 20; ++i) {
            const TilePos entered = player.tick(frame, Player::kMove);
            if (entered != Player::kNoTileEntered) return entered;
        }
        return Player::kNoTileEntered;
    }

    Player player;
    Surface frame{900, 450};
};

TEST_F(PlayerTest, CrossesATileInTenTicksAndReportsTheTileEntered) {
    player.requestDirection(kRight);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(player.tick(frame, Player::kMove), Player::kNoTileEntered) << "tick " << i;
        EXPECT_EQ(player.stepX, i);
        EXPECT_EQ(player.position(), (PixelPos{300 + 3 * i, 150}));
    }
    EXPECT_EQ(player.tick(frame, Player::kMove), (TilePos{11, 5}));
    EXPECT_EQ(player.tileX, 11);
    EXPECT_EQ(player.stepX, 0);
    // 10 * 30 + 10 * 3 = 330 = 11 * 30, so the old tile with a full offset and the new tile with
    // none give the same pixel.
    EXPECT_EQ(player.position(), (PixelPos{330, 150})) << "published before the offsets are settled";
}

TEST_F(PlayerTest, MouthOpensAndClosesWithTheHeading) {
    player.requestDirection(kRight);
    // Ten mouth frames, 0 to 9: heading right counts up and wraps from 9 to 0, heading left counts
    // down and wraps from 0 to 9.
    for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}) {
        player.tick(frame, Player::kMove);
        EXPECT_EQ(player.mouthFrame, expected);
    }
    player.requestDirection(kLeft);  // reversal between tiles
    for (int expected : {0, 9, 8}) {
        player.tick(frame, Player::kMove);
        EXPECT_EQ(player.mouthFrame, expected);
    }
}

TEST_F(PlayerTest, TurnRequestedOnTheApproachIsTakenOnArrivalEvenIntoAWall) {
    // Above (11, 5) is wall, since only column 10 is open upwards. The turn is therefore taken
    // into a blocked way.
    player.place(12, 5);
    player.requestDirection(kLeft);
    player.tick(frame, Player::kMove);  // offset -1
    player.requestDirection(kUp);       // buffered: between tiles
    EXPECT_EQ(player.pendingDirection, kUp);
    EXPECT_EQ(moveToNextTile(), (TilePos{11, 5}));
    EXPECT_EQ(player.direction, kUp) << "taken without looking at the way";
    EXPECT_EQ(player.pendingDirection, kNone);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player.tick(frame, Player::kMove), Player::kNoTileEntered);
        EXPECT_EQ(player.tileX, 11);
        EXPECT_EQ(player.stepY, 0);
        EXPECT_EQ(player.mouthFrame, 0) << "stands facing the wall, mouth closed";
    }
}

TEST_F(PlayerTest, ReversalIsImmediateAndKeepsTheBufferedTurn) {
    player.requestDirection(kRight);
    player.tick(frame, Player::kMove);
    player.tick(frame, Player::kMove);  // offset 2 towards (11, 5)
    player.requestDirection(kUp);
    // Left is the opposite of the current heading, so it acts at once and leaves the buffered turn
    // up untouched.
    player.requestDirection(kLeft);  // reversal
    EXPECT_EQ(player.direction, kLeft);
    EXPECT_EQ(player.pendingDirection, kUp);
    player.tick(frame, Player::kMove);
    // Two steps back bring the offset from 2 to 0. Reaching the tile centre this way also takes
    // the buffered turn.
    player.tick(frame, Player::kMove);  // back on (10, 5): the buffered turn is taken
    EXPECT_EQ(player.stepX, 0);
    EXPECT_EQ(player.tileX, 10);
    EXPECT_EQ(player.direction, kUp);
    player.tick(frame, Player::kMove);
    EXPECT_EQ(player.stepY, -1) << "and it is open upwards";
}

TEST_F(PlayerTest, RequestingTheCurrentHeadingBetweenTilesCancelsABufferedTurn) {
    player.requestDirection(kRight);
    player.tick(frame, Player::kMove);
    player.requestDirection(kDown);
    player.requestDirection(kRight);
    // The current heading is buffered like a turn and replaces the one down, so arrival changes
    // nothing.
    EXPECT_EQ(player.pendingDirection, kRight);
    EXPECT_EQ(moveToNextTile(), (TilePos{11, 5}));
    EXPECT_EQ(player.direction, kRight);
}

TEST_F(PlayerTest, StandingFigureTurnsAtOnceAndMovesOnlyWhereItIsOpen) {
    struct Case {
        int heading;
        bool open;
    };
    for (const Case c : {Case{kLeft, true}, Case{kRight, true}, Case{kUp, true}, Case{kDown, true}}) {
        // Clears the offset left by the previous pass; between tiles a sideways request would only
        // be buffered.
        player.returnToStart();
        player.requestDirection(c.heading);
        EXPECT_EQ(player.direction, c.heading);
        player.tick(frame, Player::kMove);
        // Only one axis moves at a time, so the sum cannot cancel to zero.
        EXPECT_NE(player.stepX + player.stepY, 0) << "heading " << c.heading;
    }
    player.place(1, 5);  // the west end of the corridor
    player.requestDirection(kUp);
    player.tick(frame, Player::kMove);
    EXPECT_EQ(player.direction, kUp);
    EXPECT_EQ(player.stepY, 0) << "wall above: it turns but stays";
}

TEST_F(PlayerTest, DrawModesNeitherMoveNorCountNorReport) {
    player.requestDirection(kRight);
    player.tick(frame, Player::kMove);
    player.tick(frame, Player::kMove);
    // With a boost running, a draw mode that counted ticks would show in boostTicks.
    player.setSpeed(2);
    const int mouth = player.mouthFrame;
    // With the mouth already closed, the check that mode 0 closes it would prove nothing.
    ASSERT_NE(mouth, 0);

    EXPECT_EQ(player.tick(frame, Player::kDrawOnly), Player::kNoTileEntered);
    EXPECT_EQ(player.mouthFrame, mouth) << "mode 2 keeps the mouth";
    EXPECT_EQ(player.stepX, 2);
    EXPECT_EQ(player.boostTicks, 0);

    EXPECT_EQ(player.tick(frame, Player::kDrawClosed), Player::kNoTileEntered);
    EXPECT_EQ(player.mouthFrame, 0) << "mode 0 closes the mouth";
    EXPECT_EQ(player.stepX, 2);
    EXPECT_EQ(player.boostTicks, 0);
}

// The boost bar pair: solid green, so its drawn height can be read off the frame.
SpritePair greenBar() {
    SpritePair bar{Surface(30, 450), Surface(30, 450)};
    bar.paint.fill(0x00FF00);
    bar.mask.fill(0x00FF00);
    return bar;
}

// Counts green pixels from the top edge down in column x, and gives 0 when the top pixel is not
// green.
int barHeight(const Surface& frame, int x) {
    int h = 0;
    while (h < 450 && frame.pixel(x, h) == 0x00FF00) ++h;
    return h;
}

TEST_F(PlayerTest, BoostBarsGrowWithTheBoostAndTheLastTickStepsAtSpeedOne) {
    player.setBoostBarSprites(greenBar());
    player.requestDirection(kRight);
    player.setSpeed(2);
    int boostedSteps = 0;
    // These heights fit 2.5 pixels per tick, rounded down: 2.5, 5, 7.5 and 10 give 2, 5, 7 and 10.
    const int expectedHeights[] = {2, 5, 7, 10};
    for (int tick = 1; tick <= Player::kBoostTicks; ++tick) {
        // Hides the fixture's frame with a fresh one per tick, so the measured bar was drawn by
        // this tick alone.
        Surface frame(900, 450);
        // Position in steps along the row, so crossing into a tile does not upset the difference:
        // from tile 10 offset 8 to tile 11 offset 0 is 110 - 108 = 2.
        const int before = player.tileX * 10 + player.stepX;
        player.tick(frame, Player::kMove);
        const int stepped = std::abs(player.tileX * 10 + player.stepX - before);
        if (stepped == 2) ++boostedSteps;
        if (tick <= 4) {
            EXPECT_EQ(barHeight(frame, 0), expectedHeights[tick - 1]) << "tick " << tick;
            // The right bar begins at 900 - 30 = 870.
            EXPECT_EQ(barHeight(frame, 870), expectedHeights[tick - 1]);
            EXPECT_EQ(frame.pixel(30, 0), 0u) << "bars are 30 wide";
        }
        if (tick == Player::kBoostTicks) {
            EXPECT_EQ(barHeight(frame, 0), 450);
            EXPECT_EQ(stepped, 1) << "the tick that ends the boost steps at speed 1";
        }
        // Turn back before the corridor ends; a reversal keeps the boost.
        if (player.tileX >= 26 && player.direction == kRight) player.requestDirection(kLeft);
        if (player.tileX <= 3 && player.direction == kLeft) player.requestDirection(kRight);
    }
    EXPECT_EQ(player.speed, 1);
    EXPECT_EQ(player.boostTicks, 0);
    // Counts only ticks that moved exactly two steps, so the last one is not among them.
    EXPECT_EQ(boostedSteps, 174);
}

TEST_F(PlayerTest, PlacingTheFigureEndsABoost) {
    player.setSpeed(2);
    // A position off the map is accepted as it is; returnToStart brings back the start tile and
    // the heading left.
    player.place(-1, -1);
    EXPECT_EQ(player.speed, 1);
    EXPECT_EQ(player.boostTicks, 0);
    EXPECT_EQ(player.tileX, -1);
    player.returnToStart();
    EXPECT_EQ(player.tileX, 10);
    EXPECT_EQ(player.tileY, 5);
    EXPECT_EQ(player.direction, kLeft);
}

TEST(Player, NeverWalksOffTheMapFromABorderTile) {
    Player player;
    player.markWalkable(5, 0);
    player.setStart(0, 5);
    Surface frame(900, 450);
    // Left of column 0 is outside the map, while up and down lead to tiles never marked walkable.
    // Both must stop the figure.
    for (int d : {kLeft, kUp, kDown}) {
        player.requestDirection(d);
        player.tick(frame, Player::kMove);
        EXPECT_EQ(player.stepX, 0);
        EXPECT_EQ(player.stepY, 0);
    }
    // Columns run from 0 to 29, and a query outside them answers 0.
    EXPECT_EQ(player.walkable(-1, 5), 0);
    EXPECT_EQ(player.walkable(30, 0), 0);
}

TEST(Player, DrawsItsCellWhereItWasBeforeTheStep) {
    Player player;
    // Ten mouth frames across and four headings down, 30 pixels each, so heading right begins at y
    // = 30.
    SpritePair figure{Surface(300, 120), Surface(300, 120)};
    figure.mask.fill(0xFFFFFF);
    // Cell (mouth 0, heading right) gets one marked pixel at its top-left.
    Surface dot(1, 1);
    dot.fill(0xFF00FF);
    figure.paint.blit(RasterOp::Copy, 0, 30, 1, 1, dot, 0, 0);
    figure.mask.blit(RasterOp::Copy, 0, 30, 1, 1, dot, 0, 0);
    player.selectSprites(figure);
    player.markWalkable(5, 10);
    // The next tile must be open so that the tick really steps; otherwise drawing before or after
    // the step would look the same.
    player.markWalkable(5, 11);
    player.setStart(10, 5);
    player.requestDirection(kRight);
    Surface frame(900, 450);
    frame.fill(0x123456);
    player.tick(frame, Player::kMove);
    // The start tile is at pixel (10 * 30, 5 * 30). Drawing after the step would put the dot at x
    // = 303.
    EXPECT_EQ(frame.pixel(300, 150), 0xFF00FFu);
    EXPECT_EQ(frame.pixel(301, 150), 0x123456u) << "background pixels are left alone";
}

}  // namespace
}  // namespace knuspolin
