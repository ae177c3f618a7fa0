/*
 * Tests the pill list and the tile map on their own, without a game around them. Pills are added
 * by tile, found by their order of adding and eaten by clearing a flag. The map holds a picture
 * cell and a show flag for a tile, and draws floor while the flag is off.
 */
#include "maze/pill_field.h"
#include "maze/tile_map.h"

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

TEST(PillField, ResetSetsEveryPresentFlagAndEatingWorksOnce) {
    PillField pills;
    pills.add(2, 1);
    pills.add(27, 1);
    pills.eatAt(2, 1);
    pills.reset();
    EXPECT_EQ(pills.count(), 0);
    // Unused slots get the flag too, while count() is 0, so a set flag alone does not mean that a
    // pill is there.
    for (int i = 0; i < PillField::kCapacity; ++i) EXPECT_EQ(pills.present(i), 1);

    pills.add(2, 1);
    EXPECT_EQ(pills.eatAt(5, 5), 0) << "no pill there";
    EXPECT_EQ(pills.eatAt(2, 1), 1);
    EXPECT_EQ(pills.eatAt(2, 1), 0) << "already eaten";
    EXPECT_EQ(pills.indexOf(2, 1), 0);
    EXPECT_EQ(pills.indexOf(3, 1), -1);
    EXPECT_EQ(pills.presentCount(), 0);
}

TEST(PillField, HoldsFifteenAndAnimatesOnlyWhenAdvanced) {
    PillField pills;
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(pills.add(i, 1));
    EXPECT_FALSE(pills.add(20, 1));
    EXPECT_EQ(pills.count(), 15);

    Surface frame(900, 450);
    pills.draw(frame, 0);
    EXPECT_EQ(pills.frame(), 0);
    for (int i = 1; i <= 10; ++i) pills.draw(frame, 1);
    EXPECT_EQ(pills.frame(), 0) << "ten frames, then round again";
}

TEST(TileMap, ClearedTilesAreUnsetAndOutOfRangeIsIgnored) {
    TileMap map;
    map.setCell(3, 4, 30, 60);
    map.setShowsCell(3, 4, 1);
    EXPECT_EQ(map.drawnCell(3, 4), (SheetCell{30, 60}));
    map.setShowsCell(3, 4, 0);
    EXPECT_EQ(map.drawnCell(3, 4), kFloorCell);
    map.clear();
    EXPECT_EQ(map.cell(3, 4), (SheetCell{-1, -1}));
    // Column 30 is one past the last, 29.
    map.setShowsCell(30, 0, 1);
    EXPECT_EQ(map.showsCell(30, 0), 0);
    EXPECT_EQ(map.showsCell(-1, -1), 0);
}

}  // namespace
}  // namespace knuspolin
