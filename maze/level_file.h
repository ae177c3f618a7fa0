#pragma once

#include "maze/level_grid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace knuspolin {

// A level file read as the game reads it: 450 tile characters, with line
// feeds, apostrophes, commas and braces skipped wherever they stand.
struct LevelFile {
    LevelGrid grid;
    // Cells taken from the file; when fewer than 450, the rest hold 0xFF.
    int cellsRead = 0;
    // The file went on after its 450th cell; the rest was ignored.
    bool trailingData = false;
};

// The bytes of a level file as the grid reader takes them. The file is read
// as text: a carriage return directly before a line feed is dropped, any
// other carriage return is a cell like every other unskipped byte.
LevelFile parseLevelFile(QByteArrayView bytes);

// Reads a level file; nullopt when it cannot be opened or is not a regular
// file (a folder or a pipe named x.lev is refused rather than waited on).
std::optional<LevelFile> readLevelFile(const QString& path);

// A level file as the game writes it: 15 lines of 30 tile characters, each
// ended by a line feed. Reading these bytes gives the grid back.
QByteArray levelFileBytes(const LevelGrid& grid);

// The level's name: the file name without folder and extension.
QString levelNameFromPath(const QString& path);

}  // namespace knuspolin
