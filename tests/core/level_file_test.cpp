/*
 * Checks how the bytes of a level file become a grid of 450 cells, both from memory and from disk.
 * The helpers write built-in level one out in several layouts; the tests parse that text and
 * compare the grid, the number of cells read and the trailing-data flag with what went in. The
 * last test covers the level name derived from a path.
 */
#include "maze/level_file.h"
#include "maze/builtin_levels.h"
#include "maze/tile_alphabet.h"
#include "support/grids.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

// Returns a copy and dereferences unchecked, so level one's grid must exist.
LevelGrid levelOne() { return *builtinGrid(0); }

// An empty lineEnd gives one unbroken run of 450 letters, row by row.
std::string linesWith(const LevelGrid& grid, const std::string& lineEnd) {
    std::string text;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) text += static_cast<char>(grid.at(col, row));
        text += lineEnd;
    }
    return text;
}

// The same grid as a list of quoted letters, each row in braces.
std::string asQuotedList(const LevelGrid& grid) {
    std::string text = "{\n";
    for (int row = 0; row < kGridRows; ++row) {
        text += "{";
        for (int col = 0; col < kGridColumns; ++col) {
            if (col > 0) text += ",";
            text += std::string("'") + static_cast<char>(grid.at(col, row)) + "'";
        }
        text += "},\n";
    }
    return text + "}\n";
}

TEST(LevelFile, AllThreeLayoutsReadAsTheSameGrid) {
    const LevelGrid grid = levelOne();
    const std::string oneLine = linesWith(grid, "");
    // Line ends and closing braces still follow the 450th cell in three of these texts, and they
    // must not count as trailing data.
    for (const std::string& text : {linesWith(grid, "\r\n"), linesWith(grid, "\n"), oneLine, asQuotedList(grid)}) {
        const LevelFile file = parseLevelFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        EXPECT_EQ(file.grid, grid);
        EXPECT_EQ(file.cellsRead, 450);
        EXPECT_FALSE(file.trailingData);
    }
}

TEST(LevelFile, ShortFileFillsTheRestWithEndOfFile) {
    // Drops the last of the 450 letters, the one for column 29, row 14.
    const std::string text = linesWith(levelOne(), "").substr(0, 449);
    const LevelFile file = parseLevelFile(QByteArrayView(text.data(), 449));
    EXPECT_EQ(file.cellsRead, 449);
    EXPECT_EQ(file.grid.at(29, 14), tile::kEndOfFile);
    EXPECT_EQ(file.grid.at(28, 14), levelOne().at(28, 14));
}

TEST(LevelFile, StrayBytesBecomeCellsAndShiftTheRest) {
    std::string text = linesWith(levelOne(), "\n");
    // Bytes 0 to 29 are the first row, so the space becomes cell 30, which is (0, 1). Each later
    // letter moves one cell on, and the last becomes the 451st.
    text.insert(30, " ");  // a trailing space on the first line
    const LevelFile shifted = parseLevelFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    EXPECT_EQ(shifted.grid.at(0, 1), ' ');
    EXPECT_EQ(shifted.grid.at(1, 1), levelOne().at(0, 1));
    EXPECT_TRUE(shifted.trailingData) << "the last letter is pushed past the 450th cell";

    // Only a carriage return without a line feed is kept as a cell; the pair is skipped, as the
    // layout test shows.
    const std::string loneCr = "AB\rC";
    const LevelFile cr = parseLevelFile(QByteArrayView(loneCr.data(), 4));
    EXPECT_EQ(cr.grid.at(2, 0), '\r') << "a carriage return alone is a cell";
    EXPECT_EQ(cr.grid.at(3, 0), 'C');
}

TEST(LevelFile, ReadingStopsAfterTheFourHundredFiftiethCell) {
    const std::string text = linesWith(levelOne(), "\n") + "MORE DATA";
    const LevelFile file = parseLevelFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    EXPECT_EQ(file.grid, levelOne());
    EXPECT_TRUE(file.trailingData);
}

TEST(LevelFile, ReadsFromDiskAndRefusesWhatIsNotAFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Level1.lev");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string text = linesWith(levelOne(), "\r\n");
    out.write(text.data(), static_cast<qint64>(text.size()));
    // Closing flushes the buffered bytes, so the read by path below sees the whole file.
    out.close();

    const std::optional<LevelFile> file = readLevelFile(path);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->grid, levelOne());
    EXPECT_FALSE(readLevelFile(folder.filePath("missing.lev")).has_value());
    ASSERT_TRUE(QDir(folder.path()).mkdir("x.lev"));
    EXPECT_FALSE(readLevelFile(folder.filePath("x.lev")).has_value()) << "a folder named x.lev";
}

TEST(LevelFile, NameIsTheFileNameWithoutFolderAndExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Only the last extension is cut, so inner dots stay. A percent sign and non-ASCII letters
    // must come through unchanged.
    const Case cases[] = {
        {"/home/anna/levels/Level1.lev", "Level1"},
        {"Level1.lev", "Level1"},
        {"/tmp/mein.altes.level.lev", "mein.altes.level"},
        {"/tmp/ohne", "ohne"},
        {"/tmp/Größe %s.lev", "Größe %s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

}  // namespace
}  // namespace knuspolin
