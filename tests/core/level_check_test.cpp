/*
 * Runs the level checker over small grids drawn as text, over a hand-filled LevelFile and over the
 * built-in levels. Each drawn grid goes through gridFromText into a check, and the test then
 * searches the findings for a severity, a position and a piece of the message. In these cases
 * errors make a level unplayable, while warnings and notes leave it playable. Positions are
 * zero-based columns and rows.
 */
#include "maze/level_check.h"
#include "maze/builtin_levels.h"
#include "support/grids.h"

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

using testing::gridFromText;

// Severity and position must match exactly, the message only by substring, so the wording around
// the searched words may change freely. Findings that belong to no single cell are looked up at
// (-1, -1).
bool hasFinding(const LevelCheck& check, Severity severity, int col, int row, const std::string& words) {
    for (const Finding& f : check.findings) {
        if (f.severity == severity && f.col == col && f.row == row && f.message.find(words) != std::string::npos)
            return true;
    }
    return false;
}

std::string listed(const LevelCheck& check) {
    std::string all;
    for (const Finding& f : check.findings) {
        all += "(" + std::to_string(f.col) + ", " + std::to_string(f.row) + ") " + f.message + "\n";
    }
    return all;
}

// Keeps wall-join findings out of the grids that draw every wall with the same letter, so only the
// fault under test counts.
constexpr CheckOptions kNoWallJoins{.wallJoins = false};

TEST(LevelCheck, FindsEachFaultWithItsPosition) {
    struct Case {
        const char* what;
        const char* grid;
        int col;
        int row;
        const char* words;
    };
    // With two starts the finding sits on the second one, column 4, not on the first at column 1.
    const Case cases[] = {
        {"outside the alphabet", "YYYYY\nYPIxY\nYYYYY", 3, 1, "is not a tile"},
        {"no start", "YYYYY\nY-IIY\nYYYYY", -1, -1, "no player start"},
        {"two starts", "YYYYYY\nYPIIPY\nYYYYYY", 4, 1, "2 player starts"},
        {"pill out of reach", "YYYYYY\nYPIYIY\nYYYYYY", 4, 1, "cannot reach"},
        {"open border", "YYYYY\nIPIIY\nYYYYY", 0, 1, "outer border"},
    };
    for (const Case& c : cases) {
        const LevelCheck check = checkLevel(gridFromText(c.grid), kNoWallJoins);
        EXPECT_FALSE(check.playable()) << c.what;
        EXPECT_TRUE(hasFinding(check, Severity::Error, c.col, c.row, c.words)) << c.what << ":\n" << listed(check);
    }
}

// A ghost that can never come near the player makes the level easier, not
// unplayable: a warning.
TEST(LevelCheck, GhostsThatNeverReachThePlayerAreWarnings) {
    struct Case {
        const char* what;
        const char* grid;
        int col;
    };
    // In the last case the ghost at column 5 starts into the door at column 4. That uses up its
    // one passage, so the door at column 3 stops it.
    const Case cases[] = {
        {"shut in with floor", "YYYYYYYY\nYPIYZ-YY\nYYYYYYYY", 4},
        {"behind a door it may not pass", "YYYYYYYYY\nYPIY_Z_YY\nYYYYYYYYY", 5},
        {"one door passage, two doors in a row", "YYYYYYYY\nYPI__Z-Y\nYYYYYYYY", 5},
    };
    for (const Case& c : cases) {
        const LevelCheck check = checkLevel(gridFromText(c.grid), kNoWallJoins);
        EXPECT_TRUE(check.playable()) << c.what << ":\n" << listed(check);
        EXPECT_TRUE(hasFinding(check, Severity::Warning, c.col, 1, "can never reach")) << c.what << ":\n"
                                                                                       << listed(check);
    }
}

TEST(LevelCheck, GhostsLeavingThroughDoorsAndStandingGhostsArePlayable) {
    // A house like level 1's: the outer ghosts head into the doors, the inner
    // ones follow with one door passage; one more ghost is walled in.
    const LevelGrid grid = gridFromText(
        "YYYYYYYYYYYY\n"
        "YIIIIIIIIIIY\n"
        "YIYYYYYYYYIY\n"
        "YI_ZZZZ_IIIY\n"
        "YIYYYYYYYYIY\n"
        "YIIIIPIIIIIY\n"
        "YYYYYYYYYYYY\n"
        "YYYYYYYZYYYY\n");
    const LevelCheck check = checkLevel(grid, kNoWallJoins);
    EXPECT_TRUE(check.playable()) << listed(check);
    // Only the ghost in row 7 counts as standing; the four in the house can all get moving.
    EXPECT_EQ(check.standingGhosts, 1);
    EXPECT_TRUE(hasFinding(check, Severity::Note, 7, 7, "walled in"));
}

TEST(LevelCheck, SurplusGhostsAndLargePillsAreErrors) {
    std::string text = "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYY\n";
    text += "YP" + std::string(16, 'X') + "IIIIIIIIIIIY\n";
    text += "Y" + std::string(16, 'Z') + "-----------YY\n";
    // The finding lands on the first item over the limit. Pills start at column 2, so the
    // sixteenth is at 17; ghosts start at column 1, so the sixteenth is at 16.
    const LevelCheck check = checkLevel(gridFromText(text), kNoWallJoins);
    EXPECT_TRUE(hasFinding(check, Severity::Error, 17, 1, "at most 15 large pills")) << listed(check);
    EXPECT_TRUE(hasFinding(check, Severity::Error, 16, 2, "at most 15 ghosts")) << listed(check);
}

TEST(LevelCheck, WallLettersThatDoNotJoinAreWarningsOnly) {
    const LevelGrid grid = gridFromText(
        "ALLLB\n"
        "MPIIM\n"
        "CLLQD\n",  // Q where the bottom wall needs L
        '-');
    // Called without options, so the wall joins are checked here.
    const LevelCheck check = checkLevel(grid);
    EXPECT_TRUE(check.playable()) << listed(check);
    EXPECT_EQ(check.count(Severity::Warning), 1) << listed(check);
    EXPECT_TRUE(hasFinding(check, Severity::Warning, 3, 2, "'L' would")) << listed(check);
}

TEST(LevelCheck, ShortFileAndTrailingData) {
    LevelFile file;
    file.grid = gridFromText("YYYY\nYPIY\nYYYY");
    // Of 30 * 15 = 450 cells one is missing. The first unread cell has index 449 = 14 * 30 + 29,
    // which is column 29, row 14.
    file.cellsRead = 449;
    const LevelCheck shortFile = checkLevelFile(file, kNoWallJoins);
    EXPECT_TRUE(hasFinding(shortFile, Severity::Error, 29, 14, "short file")) << listed(shortFile);

    // The count is made complete again, so the trailing data is the one thing left to report.
    file.cellsRead = 450;
    file.trailingData = true;
    const LevelCheck trailing = checkLevelFile(file, kNoWallJoins);
    EXPECT_TRUE(trailing.playable());
    EXPECT_TRUE(hasFinding(trailing, Severity::Warning, -1, -1, "ignored"));
}

TEST(BuiltinLevels, EveryAuthoredGridMatchesItsCatalogueAndIsPlayable) {
    for (int index = 0; index < kBuiltinLevelCount; ++index) {
        if (!isBuiltinGridAuthored(index)) continue;
        const LevelCheck check = checkBuiltinLevel(index);
        EXPECT_TRUE(check.playable()) << "level " << index + 1 << ":\n" << listed(check);
        EXPECT_EQ(check.count(Severity::Warning), 0) << "level " << index + 1 << ":\n" << listed(check);
    }
    // Index 12 is level 13. While its grid is not authored, the check must report no standing
    // ghosts.
    EXPECT_EQ(checkBuiltinLevel(12).standingGhosts, isBuiltinGridAuthored(12) ? 6 : 0);
    EXPECT_EQ(checkBuiltinLevel(17).standingGhosts, 7);
}

}  // namespace
}  // namespace knuspolin
