#pragma once

#include "maze/level_grid.h"
#include "maze/tile_alphabet.h"

namespace knuspolin {

// Wall tiles and house walls join their neighbours; floor, doors, pills and
// whatever lies outside the grid do not.
inline bool joinsWalls(const LevelGrid& grid, int col, int row) {
    const unsigned char c = grid.atOrNone(col, row);
    return isWallLetter(c) || isHouseLetter(c);
}

// The wall letter that joins the tile at (col, row) to its neighbours.
inline unsigned char joinedWallLetter(const LevelGrid& grid, int col, int row) {
    return joiningWallLetter(joinsWalls(grid, col - 1, row), joinsWalls(grid, col + 1, row),
                             joinsWalls(grid, col, row - 1), joinsWalls(grid, col, row + 1));
}

}  // namespace knuspolin
