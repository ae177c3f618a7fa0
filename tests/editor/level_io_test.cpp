/*
 * Checks saving and opening of level files against the game's own reader, stored reference files
 * and damaged input. Levels go from a document or built-in grid through saveLevel() to a temporary
 * folder and are read back or compared byte for byte. For opening, bytes are written directly, so
 * that openLevel() meets files the editor would not save itself and has to account for its
 * changes.
 */
#include "editor/level_io.h"
#include "editor/level_document.h"
#include "maze/builtin_levels.h"
#include "maze/level_file.h"
#include "maze/tile_alphabet.h"
#include "support/grids.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace knuspolin::editor {
namespace {

// A file that cannot be opened gives an empty array, so a missing reference file fails the
// comparison with a saved level.
QByteArray contents(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, and the test that called it goes on. The file is closed
// on return, so the bytes are there for the next reader.
void write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

TEST(LevelFiles, WhatTheEditorSavesTheGamesReaderReadsBack) {
    QTemporaryDir folder;
    LevelDocument document;
    document.placeHouse(TilePos{5, 5}, 3);
    // Rows 1 to 3 stay clear of the house, which begins at row 5.
    document.fillRectangle(Tool::SmallPill, false, TilePos{1, 1}, TilePos{28, 3});
    const QString path = folder.filePath(QStringLiteral("mein.lev"));
    QString error;
    ASSERT_TRUE(saveLevel(path, document.grid(), &error)) << error.toStdString();
    const std::optional<LevelFile> read = readLevelFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->grid, document.grid());
    EXPECT_EQ(read->cellsRead, kGridCells);
    EXPECT_FALSE(read->trailingData);
    const std::optional<OpenedLevel> opened = openLevel(path);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->changes.isEmpty());
}

// A built-in level opened and saved unchanged gives the bytes of
// `knuspolin-levels dump`, which the tool's tests hold as files.
TEST(LevelFiles, ABuiltinLevelSavesAsTheLevelToolDumpsIt) {
    QTemporaryDir folder;
    const struct {
        // Counted from 0, while the file names count from 1.
        int index;
        const char* file;
    } cases[] = {{0, "level01.lev"}, {17, "level18.lev"}, {25, "level26.lev"}};
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(saveLevel(path, *builtinGrid(c.index), nullptr));
        EXPECT_EQ(contents(path), contents(QStringLiteral(KNUSPOLIN_TEST_DATA "/") + QString::fromLatin1(c.file)))
            << c.file;
    }
}

TEST(LevelFiles, SavingIntoAMissingFolderFailsAndSaysSo) {
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(saveLevel(folder.filePath(QStringLiteral("nicht/da.lev")), emptyGrid(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Files the game reads differently from how they look: the editor shows
// what the game plays and says what it changed.
TEST(LevelFiles, OpeningSaysWhatWasChanged) {
    // A row takes 31 bytes, 30 cells and a line feed, so the cell at a column and row starts at
    // byte 31 * row + column.
    const QByteArray level1 = levelFileBytes(*builtinGrid(0));
    QByteArray spaced = level1;
    spaced.insert(31 + 5, ' ');  // a space in row 1, column 5
    struct Case {
        const char* what;
        QByteArray bytes;
        int changes;
        const char* words;  // in the account of the changes
        TilePos wallAt;     // a tile that became wall; (-1, -1) for none
    };
    // Cutting two bytes removes the last line feed and the cell before it, which leaves 449 cells
    // and a wall at (29, 14). The inserted space counts as a cell and becomes wall, and the cell
    // pushed past the end is the second change.
    const Case cases[] = {
        {"clean", level1, 0, "", {}},
        {"CR LF line ends", QByteArray(level1).replace("\n", "\r\n"), 0, "", {}},
        {"short by one cell", level1.left(level1.size() - 2), 1, "449 der 450", {29, 14}},
        // The space shifts the rest by one, so the last cell runs over.
        {"a space in a line", spaced, 2, "Leerzeichen in Spalte 5, Zeile 1", {5, 1}},
        {"data after the grid", level1 + "IIII\n", 1, "Nach dem 450. Feld", {}},
        {"a per cent sign", QByteArray(level1).replace(31 + 7, 1, "%"), 1, "„%“ in Spalte 7, Zeile 1", {7, 1}},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        const QString path = folder.filePath(QStringLiteral("case.lev"));
        write(path, c.bytes);
        const std::optional<OpenedLevel> opened = openLevel(path);
        ASSERT_TRUE(opened) << c.what;
        const std::string told = opened->changes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(opened->changes.size(), c.changes) << c.what << ": " << told;
        // Empty words are found in any text, so the cases without changes pass here and rest on
        // the count above.
        EXPECT_NE(told.find(c.words), std::string::npos) << c.what << ": " << told;
        for (unsigned char cell : opened->grid.cells()) EXPECT_TRUE(isInAlphabet(cell)) << c.what;
        if (c.wallAt.col >= 0) {
            EXPECT_TRUE(isWallLetter(opened->grid.at(c.wallAt.col, c.wallAt.row))) << c.what;
        }
    }
    EXPECT_FALSE(openLevel(folder.filePath(QStringLiteral("fehlt.lev"))));
}

}  // namespace
}  // namespace knuspolin::editor
