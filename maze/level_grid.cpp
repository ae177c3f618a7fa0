/*
 * Builds a grid from text rows; a row shorter than 30 characters is filled up with 0xFF, and
 * characters past the 30th are ignored.
 */
#include "maze/level_grid.h"

#include "maze/tile_alphabet.h"

namespace knuspolin {

LevelGrid LevelGrid::fromRows(const std::array<std::string_view, kGridRows>& rows) {
    LevelGrid grid;
    for (int row = 0; row < kGridRows; ++row) {
        const std::string_view line = rows[row];
        for (int col = 0; col < kGridColumns; ++col) {
            const bool present = col < static_cast<int>(line.size());
            grid.set(col, row, present ? static_cast<unsigned char>(line[col]) : tile::kEndOfFile);
        }
    }
    return grid;
}

}  // namespace knuspolin
