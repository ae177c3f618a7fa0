#pragma once

#include "maze/level_file.h"
#include "maze/level_grid.h"

#include <string>
#include <string_view>

namespace knuspolin::testing {

// A grid from up to 15 lines of up to 30 characters; missing rows and columns
// are filled (with wall, 'Y', unless told), so a fixture only spells out the
// part that matters.
inline LevelGrid gridFromText(std::string_view text, char fill = 'Y') {
    LevelGrid grid;
    grid.cells().fill(static_cast<unsigned char>(fill));
    int row = 0;
    int col = 0;
    for (char c : text) {
        if (c == '\n') {
            ++row;
            col = 0;
            continue;
        }
        if (row < kGridRows && col < kGridColumns) grid.set(col, row, static_cast<unsigned char>(c));
        ++col;
    }
    return grid;
}

// The grid as 15 lines of 30 characters, as a level file holds it.
inline std::string gridToText(const LevelGrid& grid) { return levelFileBytes(grid).toStdString(); }

}  // namespace knuspolin::testing
