/*
 * Checks how Game::setUpLevel turns a grid into the state a level starts with: ghosts, large
 * pills, player, tile map and counters. A path of "-" selects the built-in level given by the
 * index; another path loads that file. The fixture supplies a Game on a test platform and a
 * temporary folder for level files. The tests at the end assign a grid directly and ask only for a
 * ghost's start direction.
 */
#include "game/game.h"
#include "maze/builtin_levels.h"
#include "support/grids.h"
#include "support/scripted_random.h"
#include "support/test_platform.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

using testing::ScriptedRandom;

// The order of the members matters: game is built from platform's services, and windowRandom
// refers into platform, so platform must be constructed first and destroyed after game.
class LevelSetUpTest : public ::testing::Test {
protected:
    // Writes a level file into the test's folder and returns its path.
    QString writeLevel(const QString& name, const std::string& text) {
        QString path = folder.filePath(name);
        // The file is closed by the destructor on return, which flushes the text before the game
        // opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    testing::TestPlatform platform;
    ScriptedRandom& windowRandom = platform.windowRandom;
    Game game{platform.services()};
    QTemporaryDir folder;
};

TEST_F(LevelSetUpTest, LevelOne) {
    ASSERT_EQ(game.setUpLevel(0, "-"), SetUpResult::Done);
    EXPECT_EQ(game.pillsLeft, 225);
    ASSERT_EQ(game.ghosts.ghostCount, 4);
    // The units digit is the direction (0 left, 1 right, 2 up, 3 down). Ten is added when the
    // start itself uses up the door passage. So 11 means right without a passage left, and 0 means
    // left with the passage kept.
    const int expectedCodes[] = {10, 0, 1, 11};
    for (int i = 0; i < 4; ++i) {
        const Ghost& g = game.ghosts.ghost(i);
        EXPECT_EQ(g.homeX, 13 + i);
        EXPECT_EQ(g.homeY, 8);
        EXPECT_EQ(game.ghostStartDirection(g.homeX, g.homeY), expectedCodes[i]);
        EXPECT_EQ(g.direction, expectedCodes[i] % 10);
        EXPECT_EQ(g.mayPassDoor, expectedCodes[i] < 10 ? 1 : 0);
    }
    ASSERT_EQ(game.pillField.count(), 4);
    // The pills are numbered in reading order, row by row and then by column.
    const TilePos pills[] = {{2, 1}, {27, 1}, {2, 13}, {27, 13}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.pillField.position(i), pills[i]);
    EXPECT_EQ(game.player.tileX, 15);
    EXPECT_EQ(game.player.tileY, 11);
    // The ghosts' target begins on the player's start tile.
    EXPECT_EQ(game.ghosts.targetX, 15);
    EXPECT_EQ(game.ghosts.targetY, 11);
    EXPECT_EQ(game.userLevelName, "-");
    EXPECT_EQ(windowRandom.draws(), 0u) << "a built-in level has its own tile sheet";
}

TEST_F(LevelSetUpTest, LevelEighteenHasSevenWalledInGhosts) {
    ASSERT_EQ(game.setUpLevel(17, "-"), SetUpResult::Done);
    EXPECT_EQ(game.ghosts.ghostCount, 13);
    int standing = 0;
    for (int i = 0; i < game.ghosts.ghostCount; ++i) {
        const Ghost& g = game.ghosts.ghost(i);
        // A start code of -1 means no rule found a way out; such a ghost gets kNone as its
        // direction.
        if (game.ghostStartDirection(g.homeX, g.homeY) == -1) {
            ++standing;
            EXPECT_EQ(g.direction, kNone);
            EXPECT_EQ(g.homeY, 5);
        }
    }
    EXPECT_EQ(standing, 7);
    EXPECT_EQ(game.pillsLeft, 206);
}

TEST_F(LevelSetUpTest, TilesShowTheirCellsAndPillsTheirFlags) {
    ASSERT_EQ(game.setUpLevel(0, "-"), SetUpResult::Done);
    const TileMap& map = game.tileMap;
    EXPECT_EQ(map.drawnCell(0, 0), (SheetCell{0, 0})) << "A";
    EXPECT_EQ(map.showsCell(1, 3), 1) << "a small pill";
    EXPECT_EQ(map.drawnCell(1, 3), kPillCell);
    // The pill at (2, 1) is held by the pill field, so the tile beneath it is set up like plain
    // floor.
    EXPECT_EQ(map.showsCell(2, 1), 0) << "a large pill lies on floor";
    EXPECT_EQ(map.showsCell(15, 11), 0) << "the start is floor";
    EXPECT_EQ(map.showsCell(13, 8), 0) << "a ghost home is floor";
    EXPECT_EQ(map.showsCell(12, 8), 1) << "a door keeps its flag";
    EXPECT_EQ(map.drawnCell(12, 8), kFloorCell) << "and looks like floor";
    // Player and ghosts have separate maps of the same cell: the door is a special value for
    // ghosts and simply closed to the player.
    EXPECT_EQ(game.ghosts.mapCell(12, 8), kGhostDoor);
    EXPECT_EQ(game.player.walkable(12, 8), 0);
    EXPECT_EQ(game.player.walkable(13, 8), 0) << "ghost homes are not for the player";
    EXPECT_EQ(game.ghosts.mapCell(13, 8), kGhostOpen);
}

TEST_F(LevelSetUpTest, PerLevelStateIsResetAndPasswordEarnedOnlyOnLevelOne) {
    struct Case {
        int index;
        int passwordEarnedAfter;
    };
    // Setting up level one clears passwordEarned, while index 17 leaves the 1 in place.
    for (const Case c : {Case{0, 0}, Case{17, 1}}) {
        game.passwordEarned = 1;
        game.startPlay();
        game.changePhase(PhaseEvent::UserLevelWon);  // ended, started, paused
        // On the second pass level one is loaded and has a large pill here, so a slot really is
        // emptied before the next set-up.
        game.pillField.eatAt(2, 1);
        ASSERT_EQ(game.setUpLevel(c.index, "-"), SetUpResult::Done);
        EXPECT_EQ(game.passwordEarned, c.passwordEarnedAfter) << "level index " << c.index;
        EXPECT_EQ(game.gameEnded(), 0);
        EXPECT_EQ(game.levelStarted(), 0);
        EXPECT_EQ(game.paused(), 1) << "a set-up level waits for its first steering key";
        EXPECT_EQ(game.levelIndex, c.index);
        EXPECT_EQ(game.pillField.frame(), 0);
        // Runs over the full capacity, because slots this level does not fill must be reset too.
        for (int i = 0; i < PillField::kCapacity; ++i) EXPECT_EQ(game.pillField.present(i), 1);
    }
}

TEST_F(LevelSetUpTest, UserLevelTakesItsNameAndARandomTileSheet) {
    ASSERT_EQ(game.setUpLevel(0, "-"), SetUpResult::Done);
    const LevelGrid grid = testing::gridFromText("YYYYY\nYPIXY\nYYYYY");
    const QString path = writeLevel("Mein Level.lev", testing::gridToText(grid));
    ASSERT_EQ(game.setUpLevel(5, path), SetUpResult::Done);
    // The index 5 passed along with a path is not taken over.
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.userLevelName, "Mein Level");
    EXPECT_EQ(game.userLevelPath, path);
    EXPECT_EQ(game.grid, grid);
    // One small and one large pill: both kinds count.
    EXPECT_EQ(game.pillsLeft, 2);
    // Only the user level draws; the built-in level before it needed no random sheet.
    EXPECT_EQ(windowRandom.draws(), 1u);
}

TEST_F(LevelSetUpTest, UserLevelWithoutStartOrUnreadableIsRefusedAndChangesNothing) {
    // Gives the game a known state, so that a refused set-up which had already begun to overwrite
    // it would show in the checks below.
    ASSERT_EQ(game.setUpLevel(0, "-"), SetUpResult::Done);
    game.player.place(15, 11);
    const QString noStart = writeLevel("ohne.lev", testing::gridToText(testing::gridFromText("YYYY\nYIIY\nYYYY")));
    // The file itself reads without trouble, but the missing start must be noticed before the new
    // grid replaces any state. Its two pills would otherwise turn pillsLeft into 2.
    EXPECT_EQ(game.setUpLevel(0, noStart), SetUpResult::NoPlayerStart);
    EXPECT_EQ(game.setUpLevel(0, folder.filePath("missing.lev")), SetUpResult::FileUnreadable);
    EXPECT_EQ(game.setUpLevel(0, folder.path()), SetUpResult::FileUnreadable) << "a folder";
    EXPECT_EQ(game.pillsLeft, 225);
    EXPECT_EQ(game.userLevelName, "-");
    EXPECT_EQ(game.player.walkable(15, 11), 1);
}

TEST_F(LevelSetUpTest, SurplusGhostsAndLargePillsAreLeftOut) {
    // Row 1: P, then 16 large pills; row 3: 16 ghosts facing floor in row 2.
    std::string text = "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYY\n";
    text += "YP" + std::string(16, 'X') + std::string(11, '-') + "Y\n";
    text += "Y" + std::string(28, '-') + "Y\n";
    // The ghosts stand in columns 1 to 16, each with floor above.
    text += "Y" + std::string(16, 'Z') + std::string(12, '-') + "Y\n";
    const QString path = writeLevel("many.lev", testing::gridToText(testing::gridFromText(text)));
    ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
    EXPECT_EQ(game.ghosts.ghostCount, 15);
    EXPECT_EQ(game.pillField.count(), 15);
    // There are no small pills here, so the count comes from the large ones alone. The sixteenth,
    // at column 17, must not be counted, because it could never be eaten.
    EXPECT_EQ(game.pillsLeft, 15) << "the sixteenth pill is plain floor, so the level can end";
    EXPECT_EQ(game.player.walkable(17, 1), 1);
}

TEST_F(LevelSetUpTest, SeveralStartsAllWalkableAndTheLastWins) {
    const QString path = writeLevel("two.lev", testing::gridToText(testing::gridFromText("YYYYYY\nYP-IPY\nYYYYYY")));
    ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
    // The starts are at columns 1 and 4; the one read later sets both the start and the target.
    // The earlier one stays ordinary floor.
    EXPECT_EQ(game.player.startX, 4);
    EXPECT_EQ(game.ghosts.targetX, 4);
    EXPECT_EQ(game.player.walkable(1, 1), 1);
}

// A character outside the alphabet keeps its flag, gets no cell and is a
// wall to everyone; a lower-case letter and a space are such characters.
TEST_F(LevelSetUpTest, CharactersOutsideTheAlphabetAreWallsWithoutACell) {
    const QString path = writeLevel("odd.lev", testing::gridToText(testing::gridFromText("YYYYYY\nYPx IY\nYYYYYY")));
    ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
    for (const int col : {2, 3}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(game.tileMap.showsCell(col, 1), 1);
        EXPECT_EQ(game.tileMap.cell(col, 1), kNoCell);
        EXPECT_EQ(game.player.walkable(col, 1), 0);
        EXPECT_EQ(game.ghosts.mapCell(col, 1), kGhostWall);
    }
    // The pill at column 4 is counted although the walls at 2 and 3 cut it off: set-up does not
    // test whether pills can be reached.
    EXPECT_EQ(game.pillsLeft, 1);
}

TEST(GhostStartDirection, RulesAreTriedInOrder) {
    struct Case {
        const char* what;
        const char* grid;  // the ghost under test stands on (2, 2)
        int expected;
    };
    // A door is preferred to a pill and a pill to floor. Starting towards a door or pill gives a
    // code of 10 or more, towards floor or another ghost one below 10. A neighbouring ghost that
    // itself stands at a door is preferred to another: with ghosts on both sides, the right one
    // beside the door gives 1.
    const Case cases[] = {
        {"door beats pill", "YYYYY\nYYIYY\nY_ZIY\nYYYYY", 10},
        {"door right", "YYYYY\nYYYYY\nYIZ_Y\nYYYYY", 11},
        {"door below", "YYYYY\nYYYYY\nYYZYY\nYY_YY", 13},
        {"pill above beats floor", "YYYYY\nYYIYY\nY-ZYY\nYYYYY", 12},
        {"floor below", "YYYYY\nYYYYY\nYYZYY\nYY-YY", 3},
        {"behind a ghost at a door", "YYYYYY\nYYYYYY\nYZZZ_Y\nYYYYYY", 1},
        {"beside a ghost", "YYYYY\nYYZYY\nYYZYY\nYYYYY", 2},
        {"walled in", "YYYYY\nYYYYY\nYYZYY\nYYYYY", -1},
        {"X and P are not floor", "YYYYY\nYYXYY\nYPZYY\nYYYYY", -1},
    };
    testing::TestPlatform platform;
    for (const Case& c : cases) {
        // Most of these grids have no player start and setUpLevel would refuse them, so the grid
        // is assigned directly.
        Game game(platform.services());
        game.grid = testing::gridFromText(c.grid);
        EXPECT_EQ(game.ghostStartDirection(2, 2), c.expected) << c.what;
    }
}

TEST(GhostStartDirection, NeighboursOutsideTheGridMatchNothing) {
    testing::TestPlatform platform;
    Game game(platform.services());
    // At (0, 0) the cells to the left and above lie outside the grid. Only the floor below
    // matches, giving 3; once that is wall, nothing matches.
    game.grid = testing::gridFromText("ZY\n-Y");
    EXPECT_EQ(game.ghostStartDirection(0, 0), 3);
    game.grid = testing::gridFromText("ZY\nYY");
    EXPECT_EQ(game.ghostStartDirection(0, 0), -1);
}

}  // namespace
}  // namespace knuspolin
