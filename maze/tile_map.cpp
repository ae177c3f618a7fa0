/*
 * Stores a sheet cell and a flag for each tile, indexed row first. Writes outside the grid are
 * dropped; reads there give flag 0 and cell (-1, -1), so drawnCell() answers with the floor cell.
 */
#include "maze/tile_map.h"

namespace knuspolin {

void TileMap::clear() {
    for (auto& row : cell_) row.fill(SheetCell{-1, -1});
    for (auto& row : showsCell_) row.fill(0);
}

void TileMap::setCell(int col, int row, int x, int y) {
    if (isInsideGrid(col, row)) cell_[row][col] = SheetCell{x, y};
}

void TileMap::setShowsCell(int col, int row, int flag) {
    if (isInsideGrid(col, row)) showsCell_[row][col] = flag;
}

int TileMap::showsCell(int col, int row) const { return isInsideGrid(col, row) ? showsCell_[row][col] : 0; }

SheetCell TileMap::cell(int col, int row) const { return isInsideGrid(col, row) ? cell_[row][col] : SheetCell{-1, -1}; }

SheetCell TileMap::drawnCell(int col, int row) const { return showsCell(col, row) ? cell(col, row) : kFloorCell; }

}  // namespace knuspolin
