#pragma once

#include "maze/level_grid.h"
#include "maze/tile_alphabet.h"

#include <array>

namespace knuspolin {

// What every tile of the maze background shows. On the tiles the player may
// enter only small-pill tiles show their own cell, so there the flag is the
// small pill itself: eating it clears the flag.
class TileMap {
public:
    TileMap() { clear(); }

    void clear();
    void setCell(int col, int row, int x, int y);
    void setShowsCell(int col, int row, int flag);
    // 0 for a tile outside the grid.
    int showsCell(int col, int row) const;

    SheetCell cell(int col, int row) const;
    // The cell the maze background draws for the tile: its own cell while the
    // flag is set, the floor cell otherwise.
    SheetCell drawnCell(int col, int row) const;

private:
    std::array<std::array<SheetCell, kGridColumns>, kGridRows> cell_{};
    std::array<std::array<int, kGridColumns>, kGridRows> showsCell_{};
};

}  // namespace knuspolin
