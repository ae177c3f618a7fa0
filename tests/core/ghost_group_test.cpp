/*
 * Drives a group of ghosts tick by tick and checks how they move, touch the player, take fright,
 * get eaten and return home. A tick with move 1 moves the ghosts, counts the fright down and tests
 * for contact; one with 0 draws, and may still make a decision that is due. An eaten ghost is
 * remembered in eatenGhost and left out of the ticks until drawEatenGhost() has shrunk it and sent
 * it home. Tiles are 30 pixels wide and ten steps long, so one step is 3 pixels.
 */
#include "actors/ghost_group.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

using testing::ScriptedRandom;

// A long open corridor along row 5, columns 1 to 28.
class GhostGroupTest : public ::testing::Test {
protected:
    GhostGroupTest() {
        for (int col = 1; col <= 28; ++col) ghosts.setMapCell(5, col, kGhostOpen);
    }

    // The default player stands far off the picture, so no contact comes about unless a test
    // places the player itself.
    int tick(int move, PixelPos player = PixelPos{-1000, -1000}) { return ghosts.tick(frame, move, player, random); }

    GhostGroup ghosts;
    Surface frame{900, 450};
    ScriptedRandom random{0};
};

TEST_F(GhostGroupTest, ContactNeedsLessThanFifteenPixelsOnBothAxes) {
    struct Case {
        int dx;
        int dy;
        int expected;
    };
    // The bound is strict and holds for both axes together: 14 and 14 touch, but 15 on one axis is
    // enough to miss, even with 0 on the other.
    const Case cases[] = {
        {14, 14, GhostGroup::kCaught},   {-14, -14, GhostGroup::kCaught},  {15, 0, GhostGroup::kNoContact},
        {0, 15, GhostGroup::kNoContact}, {-15, 3, GhostGroup::kNoContact}, {0, 0, GhostGroup::kCaught},
    };
    // Tile 10, 5 times 30 pixels gives the (300, 150) that the offsets are added to.
    ghosts.addGhost(10, 5, kNone);  // standing: its position stays (300, 150)
    for (const Case& c : cases) {
        EXPECT_EQ(tick(1, PixelPos{300 + c.dx, 150 + c.dy}), c.expected) << c.dx << ", " << c.dy;
    }
}

// Both ghosts stand on the player, so both make contact in the same tick. The code of the later
// one replaces that of the earlier, while eatenGhost is set by whichever was frightened.
TEST_F(GhostGroupTest, LaterGhostDecidesTheCollisionCode) {
    ghosts.addGhost(10, 5, kNone);
    ghosts.addGhost(10, 5, kNone);
    const PixelPos player{300, 150};
    ghosts.ghost(1).frightened = 1;
    EXPECT_EQ(tick(1, player), GhostGroup::kGhostTouched) << "caught by 0, then 1 is eaten";
    EXPECT_EQ(ghosts.eatenGhost, 1);

    // Cleared by hand, as an eaten ghost is skipped and ghost 1 could not catch anyone below.
    ghosts.eatenGhost = -1;
    ghosts.ghost(0).frightened = 1;
    ghosts.ghost(1).frightened = 0;
    EXPECT_EQ(tick(1, player), GhostGroup::kCaught);
    EXPECT_EQ(ghosts.eatenGhost, 0) << "the frightened one is still remembered";
}

// The frames of a repaint or a sequence draw the ghosts without moving them,
// and mark none eaten: no contact is sent for them.
TEST_F(GhostGroupTest, ADrawOnlyTickTestsNoContact) {
    ghosts.addGhost(10, 5, kNone);
    ghosts.addGhost(10, 5, kNone);
    ghosts.ghost(1).frightened = 1;
    EXPECT_EQ(tick(0, PixelPos{300, 150}), GhostGroup::kNoContact);
    EXPECT_EQ(ghosts.eatenGhost, -1);
    EXPECT_EQ(tick(1, PixelPos{300, 150}), GhostGroup::kGhostTouched) << "a moving tick still eats it";
    EXPECT_EQ(ghosts.eatenGhost, 1);
}

TEST_F(GhostGroupTest, FrightEndsInTheHundredAndSeventyFifthMovingTick) {
    ghosts.addGhost(5, 5, kRight);
    ghosts.addGhost(20, 5, kLeft);
    ghosts.setFrightened(1);
    // Each round is one moving and one drawing tick. If both counted, the fright would be over
    // halfway through the loop.
    for (int i = 1; i <= 174; ++i) {
        tick(1);
        tick(0);  // draw-only calls do not count
        ASSERT_EQ(ghosts.frightMode, 1) << "moving tick " << i;
        ASSERT_EQ(ghosts.ghost(0).frightened, 1);
    }
    // Set just before the last tick to show that the end of the fright also forgets an eaten
    // ghost.
    ghosts.eatenGhost = 1;
    tick(1);
    EXPECT_EQ(ghosts.frightMode, 0);
    EXPECT_EQ(ghosts.ghost(0).frightened, 0);
    EXPECT_EQ(ghosts.ghost(1).frightened, 0);
    EXPECT_EQ(ghosts.eatenGhost, -1);
}

TEST_F(GhostGroupTest, EatenGhostIsSkippedUntilSentHome) {
    ghosts.addGhost(12, 5, kLeft + GhostGroup::kNoDoorPassCode);
    ghosts.setFrightened(1);
    for (int i = 0; i < 3; ++i) tick(1);
    ghosts.eatenGhost = 0;
    // A copy, not a reference, so that it keeps the values from before the tick.
    const Ghost before = ghosts.ghost(0);
    // The player is put exactly on the ghost, tile times 30 plus step times 3, so only being
    // skipped can explain the missing contact.
    EXPECT_EQ(tick(1, PixelPos{before.tileX * 30 + before.stepX * 3, 150}), GhostGroup::kNoContact);
    EXPECT_EQ(ghosts.ghost(0).stepX, before.stepX) << "not moved";

    // Down to a height of 10 the ghost stays eaten; the call with 5 below is the one that sends it
    // home.
    for (int h : {30, 25, 20, 15, 10}) {
        ghosts.drawEatenGhost(frame, h);
        EXPECT_EQ(ghosts.eatenGhost, 0);
    }
    ghosts.drawEatenGhost(frame, 5);
    const Ghost& home = ghosts.ghost(0);
    EXPECT_EQ(ghosts.eatenGhost, -1);
    EXPECT_EQ(home.tileX, 12);
    EXPECT_EQ(home.stepX, 0);
    EXPECT_EQ(home.direction, kLeft);
    EXPECT_EQ(home.frightened, 0);
    // Its start code denied the passage, yet coming home grants it.
    EXPECT_EQ(home.mayPassDoor, 1) << "may leave through a door again";
    EXPECT_EQ(ghosts.frightMode, 1) << "the others stay frightened";
}

TEST_F(GhostGroupTest, DrawingAnEatenGhostWithNoneEatenDoesNothing) {
    ghosts.addGhost(12, 5, kLeft);
    ghosts.drawEatenGhost(frame, 5);
    EXPECT_EQ(ghosts.ghost(0).tileX, 12);
}

TEST_F(GhostGroupTest, MovesOneUnitPerMovingTickAndDecidesOnArrival) {
    ghosts.addGhost(10, 5, kRight);
    // After ten steps the ghost is at the far edge, still written as tile 10, step 10. The next
    // call of either kind turns that into tile 11, step 0.
    for (int i = 1; i <= 10; ++i) tick(1);
    EXPECT_EQ(ghosts.ghost(0).tileX, 10);
    EXPECT_EQ(ghosts.ghost(0).stepX, 10) << "the decision waits for the next tick";
    tick(0);
    EXPECT_EQ(ghosts.ghost(0).tileX, 11) << "a draw-only call decides too";
    EXPECT_EQ(ghosts.ghost(0).stepX, 0);
    EXPECT_EQ(ghosts.animFrame, 0) << "10 moving ticks, one frame each";
}

TEST_F(GhostGroupTest, StandingGhostNeverMovesButIsDrawnAndTested) {
    SpritePair sheet{Surface(300, 120), Surface(300, 120)};
    sheet.paint.fill(0x0000FF);
    sheet.mask.fill(0x0000FF);
    ghosts.setSprites(sheet, sheet);
    ghosts.addGhost(3, 5, kNone);
    for (int i = 0; i < 30; ++i) tick(1);
    EXPECT_EQ(ghosts.ghost(0).tileX, 3);
    EXPECT_EQ(ghosts.ghost(0).stepX, 0);
    // The top left pixel of tile 3, 5: 3 * 30 and 5 * 30.
    EXPECT_EQ(frame.pixel(90, 150), 0x0000FFu);
    EXPECT_EQ(tick(1, PixelPos{95, 155}), GhostGroup::kCaught);
}

TEST_F(GhostGroupTest, ColoursRepeatEveryFourGhosts) {
    // Row r of the sheet is painted with colour r + 1.
    SpritePair sheet{Surface(300, 120), Surface(300, 120)};
    // Paint and mask get the same band, so each row shows up in the picture as its plain number.
    for (int row = 0; row < 4; ++row) {
        Surface band(300, 30);
        band.fill(static_cast<std::uint32_t>(row + 1));
        sheet.paint.blit(RasterOp::Copy, 0, row * 30, 300, 30, band, 0, 0);
        sheet.mask.blit(RasterOp::Copy, 0, row * 30, 300, 30, band, 0, 0);
    }
    ghosts.setSprites(sheet, sheet);
    for (int i = 0; i < 15; ++i) ghosts.addGhost(1 + i, 5, kNone);
    tick(0);
    // Reads the middle of each ghost's tile. Ghost 3 has colour 4, ghost 4 starts again with 1.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(frame.pixel((1 + i) * 30 + 15, 165), static_cast<std::uint32_t>(i % 4 + 1)) << i;
}

// The sixteenth is refused by the return value and leaves the count as it was.
TEST_F(GhostGroupTest, HoldsAtMostFifteenGhosts) {
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(ghosts.addGhost(1 + i, 5, kLeft));
    EXPECT_FALSE(ghosts.addGhost(20, 5, kLeft));
    EXPECT_EQ(ghosts.ghostCount, 15);
}

TEST_F(GhostGroupTest, StartCodesGiveHeadingAndDoorPassage) {
    // Code 2 is up with door passage, 13 is down without it, and -1 stands still.
    ghosts.addGhost(4, 5, 2);
    ghosts.addGhost(6, 5, 13);
    ghosts.addGhost(8, 5, -1);
    EXPECT_EQ(ghosts.ghost(0).direction, kUp);
    EXPECT_EQ(ghosts.ghost(0).mayPassDoor, 1);
    EXPECT_EQ(ghosts.ghost(1).direction, kDown);
    EXPECT_EQ(ghosts.ghost(1).mayPassDoor, 0);
    EXPECT_EQ(ghosts.ghost(1).homeMayPassDoor, 0);
    EXPECT_EQ(ghosts.ghost(2).direction, kNone);
}

TEST_F(GhostGroupTest, ResetToHomesKeepsFrightAndTarget) {
    ghosts.addGhost(10, 5, kRight);
    ghosts.setTarget(3, 5);
    ghosts.setFrightened(1);
    // Long enough to leave the home tile, so the reset has something to undo. The 25 counted
    // fright ticks must survive it.
    for (int i = 0; i < 25; ++i) tick(1);
    ghosts.resetToHomes();
    const Ghost& g = ghosts.ghost(0);
    EXPECT_EQ(g.tileX, 10);
    EXPECT_EQ(g.stepX, 0);
    EXPECT_EQ(g.direction, kRight);
    EXPECT_EQ(g.decisionCount, 0);
    EXPECT_EQ(g.frightened, 1);
    EXPECT_EQ(ghosts.frightTicks, 25);
    EXPECT_EQ(ghosts.targetX, 3);
    EXPECT_EQ(ghosts.animFrame, 0);
}

TEST(GhostMap, OutsideTheGridIsWall) {
    GhostGroup ghosts;
    ghosts.setMapCell(0, 0, kGhostOpen);
    // The row comes first: this is the row above the grid, the next call a column past its right
    // edge. Neither may write anything.
    ghosts.setMapCell(-1, 3, kGhostOpen);  // ignored
    ghosts.setMapCell(3, 30, kGhostOpen);  // ignored
    EXPECT_EQ(ghosts.mapCell(0, 0), kGhostOpen);
    EXPECT_EQ(ghosts.mapCell(-1, 0), kGhostWall);
    EXPECT_EQ(ghosts.mapCell(0, 15), kGhostWall);
}

}  // namespace
}  // namespace knuspolin
