/*
 * Drives the editor's level document without a window and checks the grid, wall letters, counts,
 * findings and undo steps that follow from each edit. Edits come as strokes, rectangles or placed
 * houses, and each that changes the grid becomes one step on the document's undo stack. Wall
 * letters are worked out again around an edit, while counts and findings are read back from the
 * document afterwards. Grids are compared as text, one letter for a tile, with '-' for an empty
 * one.
 */
#include "editor/level_document.h"
#include "maze/builtin_levels.h"
#include "maze/level_check.h"
#include "maze/start_codes.h"
#include "support/grids.h"

#include <gtest/gtest.h>

#include <string>

namespace knuspolin::editor {
namespace {

using knuspolin::testing::gridFromText;
using knuspolin::testing::gridToText;

// Reads along one row only, and the caller keeps fromCol + count within the grid's columns.
std::string rowText(const LevelGrid& grid, int row, int fromCol, int count) {
    std::string text;
    for (int col = fromCol; col < fromCol + count; ++col) text += static_cast<char>(grid.at(col, row));
    return text;
}

// One call is one stroke and so at most one undo step. Successive tiles are joined as in a mouse
// drag, so tiles that must stay apart need a call each.
void paint(LevelDocument& document, Tool tool, std::initializer_list<TilePos> tiles, bool erase = false) {
    document.beginStroke(tool, erase);
    for (TilePos at : tiles) document.strokeTo(at);
    document.endStroke();
}

// The wall drawn last, in the middle of a 3 x 3 patch, with walls drawn
// before on the sides each case names: its letter joins exactly those.
TEST(WallLetters, EveryNeighbourPatternGetsTheLetterThatJoinsIt) {
    struct Case {
        bool left, right, up, down;
        char letter;
        const char* shape;
    };
    // The table holds all sixteen combinations of the four sides, so a new letter rule has to keep
    // a row for each.
    const Case cases[] = {
        {false, false, false, false, 'Q', "free-standing block"},
        {false, false, false, true, 'O', "top end of a vertical wall"},
        {false, false, true, false, 'N', "bottom end of a vertical wall"},
        {false, false, true, true, 'M', "vertical wall"},
        {false, true, false, false, 'J', "left end of a horizontal wall"},
        {false, true, false, true, 'A', "top-left corner"},
        {false, true, true, false, 'C', "bottom-left corner"},
        {false, true, true, true, 'G', "vertical wall branching right"},
        {true, false, false, false, 'K', "right end of a horizontal wall"},
        {true, false, false, true, 'B', "top-right corner"},
        {true, false, true, false, 'D', "bottom-right corner"},
        {true, false, true, true, 'H', "vertical wall branching left"},
        {true, true, false, false, 'L', "horizontal wall"},
        {true, true, false, true, 'E', "horizontal wall branching down"},
        {true, true, true, false, 'F', "horizontal wall branching up"},
        {true, true, true, true, 'Y', "inside of a thick wall"},
    };
    const TilePos centre{10, 7};
    for (const Case& c : cases) {
        // A fresh document for each case keeps walls of the last pattern out. The sides are
        // separate strokes because a single drag from the left tile to the right one would run
        // through the centre and fill it too early.
        LevelDocument document;
        if (c.left) paint(document, Tool::Wall, {{centre.col - 1, centre.row}});
        if (c.right) paint(document, Tool::Wall, {{centre.col + 1, centre.row}});
        if (c.up) paint(document, Tool::Wall, {{centre.col, centre.row - 1}});
        if (c.down) paint(document, Tool::Wall, {{centre.col, centre.row + 1}});
        paint(document, Tool::Wall, {centre});
        EXPECT_EQ(document.grid().at(centre.col, centre.row), c.letter) << c.shape;
        // The neighbours must have taken fitting letters as well, or the checker would warn about
        // them. Only warnings are counted, since a document without a player start has a finding
        // of another severity anyway.
        EXPECT_EQ(document.check().count(Severity::Warning), 0) << c.shape << "\n" << gridToText(document.grid());
    }
}

TEST(WallLetters, NeighboursFollowWhenAWallGoesAndHouseWallsJoinButDoorsDoNot) {
    LevelDocument document;
    paint(document, Tool::Wall, {{2, 2}, {6, 2}});
    EXPECT_EQ(rowText(document.grid(), 2, 2, 5), "JLLLK") << "the drag fills the tiles between";
    paint(document, Tool::Wall, {{4, 2}}, /*erase=*/true);
    // Erasing column 4 leaves two walls of two tiles: column 3 now joins only to its left and
    // turns from L to K, column 5 only to its right and turns to J.
    EXPECT_EQ(rowText(document.grid(), 2, 2, 5), "JK-JK");

    paint(document, Tool::Door, {{7, 2}});
    EXPECT_EQ(document.grid().at(6, 2), 'K') << "a door does not join";
    // The house's top-left wall lands at (7, 3), diagonal to the wall end at (6, 2) and directly
    // below the door.
    document.placeHouse(TilePos{7, 3}, 2);
    EXPECT_EQ(document.grid().at(7, 3), 'R');
    EXPECT_EQ(document.grid().at(6, 2), 'K') << "only the four neighbours join, not the corner";
    // This tile has a wall above and the house to its right, hence C. The wall at (6, 2) now has
    // neighbours on the left and below, hence B.
    paint(document, Tool::Wall, {{6, 3}});
    EXPECT_EQ(document.grid().at(6, 3), 'C') << "joins the wall above and the house wall to its right";
    EXPECT_EQ(document.grid().at(6, 2), 'B') << "and the wall above turns the corner down";
    EXPECT_EQ(document.grid().at(7, 3), 'R') << "house walls keep their letters";
}

// A wall letter a built-in level was drawn with stays unless a stroke comes
// next to it: the last level's blocks are decoration, not joins.
TEST(WallLetters, LettersAwayFromTheStrokeStayAsOpened) {
    LevelDocument document;
    document.reset(*builtinGrid(25));
    const LevelGrid before = document.grid();
    paint(document, Tool::SmallPill, {{14, 10}});
    int differences = 0;
    // The one difference allowed is the pill itself. A pass over the whole grid that corrected
    // letters would raise the count, even if each new letter joined its neighbours properly.
    for (int i = 0; i < kGridCells; ++i) differences += document.grid().cells()[i] != before.cells()[i];
    EXPECT_EQ(differences, 1);
}

TEST(HouseTool, PlacesWallsDoorsAndGhostsOfTheChosenSize) {
    struct Case {
        TilePos at;
        int ghosts;
        TilePos topLeft;
        const char* rows[3];
    };
    // A house is three rows high and two columns wider than its number of ghosts. With three
    // ghosts it is five wide, so at (27, 13) it moves back until its right side is in column 28
    // and its bottom in row 13, which puts the top left at (24, 11). At (0, 0) it moves to (1, 1).
    const Case cases[] = {
        {{12, 7}, 4, {12, 7}, {"RSSSST", "_ZZZZ_", "UVVVVW"}},
        {{3, 3}, 1, {3, 3}, {"RST", "_Z_", "UVW"}},
        // Kept inside the border, which stays free for the outer wall.
        {{27, 13}, 3, {24, 11}, {"RSSST", "_ZZZ_", "UVVVW"}},
        {{0, 0}, 2, {1, 1}, {"RSST", "_ZZ_", "UVVW"}},
    };
    for (const Case& c : cases) {
        LevelDocument document;
        const House house = document.placeHouse(c.at, c.ghosts);
        EXPECT_EQ(house.topLeft, c.topLeft) << c.ghosts;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(rowText(document.grid(), c.topLeft.row + r, c.topLeft.col, c.ghosts + 2), c.rows[r]) << c.ghosts;
        }
        EXPECT_EQ(document.undoStack().count(), 1) << "one stroke";
    }
}

// The ghosts of a house head for its doors, as in level 1.
TEST(HouseTool, GhostsGetTheGamesStartCodes) {
    LevelDocument document;
    document.placeHouse(TilePos{12, 7}, 4);
    ASSERT_EQ(document.ghostStarts().size(), 4u);
    const int expected[] = {10, 0, 1, 11};
    for (int i = 0; i < 4; ++i) {
        // Ghosts are listed from left to right, starting one column and one row inside the house's
        // corner at (12, 7).
        EXPECT_EQ(document.ghostStarts()[i].home, (TilePos{13 + i, 8}));
        EXPECT_EQ(document.ghostStarts()[i].code, expected[i]);
    }
}

TEST(Strokes, AStrokeIsOneStepOfUndoAndRedo) {
    LevelDocument document;
    const LevelGrid empty = document.grid();
    // The drag runs down column 1 and then right along row 4, so the tile at (2, 4) is filled
    // although it is not named.
    paint(document, Tool::SmallPill, {{1, 1}, {1, 4}, {3, 4}});
    const LevelGrid drawn = document.grid();
    EXPECT_EQ(rowText(drawn, 4, 1, 3), "III");
    EXPECT_EQ(document.undoStack().count(), 1);
    EXPECT_TRUE(document.isModified());

    document.undoStack().undo();
    EXPECT_EQ(document.grid(), empty);
    // Undoing back to the state the document began with also takes back the modified mark.
    EXPECT_FALSE(document.isModified());
    document.undoStack().redo();
    EXPECT_EQ(document.grid(), drawn);

    // A stroke that changes nothing leaves no step.
    paint(document, Tool::SmallPill, {{1, 1}});
    EXPECT_EQ(document.undoStack().count(), 1);
}

TEST(Strokes, RectangleFillAndErasingAreOneStepEach) {
    LevelDocument document;
    // The corners may come in any order: these two cover columns 2 to 5 and rows 3 to 5. The texts
    // start at column 1 and take six tiles, so they show the untouched tile on either side.
    document.fillRectangle(Tool::SmallPill, false, TilePos{5, 5}, TilePos{2, 3});
    EXPECT_EQ(rowText(document.grid(), 3, 1, 6), "-IIII-");
    EXPECT_EQ(rowText(document.grid(), 5, 1, 6), "-IIII-");
    EXPECT_EQ(document.grid().at(2, 6), '-');
    // Erasing clears what lies there and not just tiles of the chosen tool: the wall tool removes
    // pills in columns 3 and 4.
    document.fillRectangle(Tool::Wall, true, TilePos{3, 3}, TilePos{4, 5});
    EXPECT_EQ(rowText(document.grid(), 4, 1, 6), "-I--I-");
    EXPECT_EQ(document.undoStack().count(), 2);
    document.undoStack().undo();
    EXPECT_EQ(rowText(document.grid(), 4, 1, 6), "-IIII-");
}

// A level has one start: placing it moves it, and undo puts it back.
TEST(Strokes, ThePlayerStartMoves) {
    LevelDocument document;
    paint(document, Tool::PlayerStart, {{4, 4}});
    paint(document, Tool::PlayerStart, {{9, 9}});
    EXPECT_EQ(document.grid().at(4, 4), '-');
    EXPECT_EQ(document.grid().at(9, 9), 'P');
    // Clearing the old start and setting the new one belong to the same step, so one undo restores
    // both tiles.
    document.undoStack().undo();
    EXPECT_EQ(document.grid().at(4, 4), 'P');
    EXPECT_EQ(document.grid().at(9, 9), '-');
}

// The counts come from the game's own set-up, as the level tool's info shows them.
TEST(Counts, AreTheSetUpsForEveryBuiltinLevel) {
    LevelDocument document;
    for (int index = 0; index < kBuiltinLevelCount; ++index) {
        const std::optional<LevelGrid> grid = builtinGrid(index);
        // An index without a grid is passed over, not counted as a failure.
        if (!grid) continue;
        document.reset(*grid);
        const LevelCatalogueEntry& entry = levelCatalogue()[index];
        const LevelCounts& counts = document.counts();
        EXPECT_TRUE(counts.accepted) << index + 1;
        EXPECT_EQ(counts.ghosts, entry.ghosts) << index + 1;
        EXPECT_EQ(counts.largePills, entry.largePills) << index + 1;
        EXPECT_EQ(counts.smallPills, entry.smallPills) << index + 1;
        EXPECT_EQ(counts.pills, entry.largePills + entry.smallPills) << index + 1;
        EXPECT_EQ(counts.playerStart, entry.playerStart) << index + 1;
    }
}

TEST(Counts, FollowTheSetUpsLimitsAndItsRefusalOfALevelWithoutStart) {
    LevelDocument document;
    EXPECT_FALSE(document.counts().accepted) << "an empty grid has no start";
    // Without a start the game refuses the level; the counts show all the same.
    document.reset(gridFromText("YYYYYY\nY-IXIY\nYIZZIY\nYYYYYY"));
    EXPECT_FALSE(document.counts().accepted);
    // The total includes the large pill: three in the upper row and two beside the ghosts.
    EXPECT_EQ(document.counts().pills, 5);
    EXPECT_EQ(document.counts().largePills, 1);
    EXPECT_EQ(document.counts().ghosts, 2);
    EXPECT_EQ(document.counts().playerStart, TilePos{});
    // Sixteen large pills and sixteen ghosts: set-up takes fifteen of each.
    document.reset(gridFromText("Y\nYP" + std::string(16, 'X') + "Y\nY" + std::string(16, 'Z') + "Y\n"));
    EXPECT_TRUE(document.counts().accepted);
    EXPECT_EQ(document.counts().largePills, 15);
    EXPECT_EQ(document.counts().pills, 15);
    EXPECT_EQ(document.counts().ghosts, 15);
    EXPECT_EQ(document.ghostStarts().size(), 16u) << "every ghost tile shows its arrow";
}

TEST(Check, RunsAfterEveryChange) {
    LevelDocument document;
    // Searches the wording of the findings, so a change to that message in the checker has to be
    // made here too.
    auto hasNoStart = [&] {
        for (const Finding& f : document.check().findings) {
            if (f.message.find("no player start") != std::string::npos) return true;
        }
        return false;
    };
    int changes = 0;
    document.setOnChanged([&] { ++changes; });
    EXPECT_TRUE(hasNoStart());
    paint(document, Tool::PlayerStart, {{3, 3}});
    EXPECT_FALSE(hasNoStart());
    // The undo goes straight to the stack, not through a document method, and must still renew the
    // findings and call the listener.
    document.undoStack().undo();
    EXPECT_TRUE(hasNoStart());
    // Two edits came after the listener was set. The test asks for at least two calls, which
    // leaves a document free to report one edit more than once.
    EXPECT_GE(changes, 2);
}

}  // namespace
}  // namespace knuspolin::editor
