/*
 * Turns the editor's tools into tile characters and keeps wall letters matched to their
 * surroundings. Painting a wall takes two steps: tileOfTool gives a provisional letter, and
 * reletterWallsAround replaces it through joinedWallLetter. A house is fitted inside the border by
 * houseAt and written by placeHouse, which returns the covered tiles in the form
 * reletterWallsAround takes. No state is kept between calls.
 */
#include "editor/level_editing.h"

#include "maze/tile_alphabet.h"

#include <algorithm>

namespace knuspolin::editor {
namespace {

// Wall tiles and house walls join; floor, doors and whatever lies outside
// the grid do not.
bool joinsWalls(const LevelGrid& grid, int col, int row) {
    if (!isInsideGrid(col, row)) return false;
    const unsigned char c = grid.at(col, row);
    return isWallLetter(c) || isHouseLetter(c);
}

// The house walls of one house row: left end, middle, right end.
struct HouseRow {
    unsigned char left, middle, right;
};
constexpr HouseRow kHouseRows[House::kRows] = {
    {'R', 'S', 'T'},
    {tile::kDoor, tile::kGhostHome, tile::kDoor},
    {'U', 'V', 'W'},
};

// The wall tool paints a block; its letter is chosen afterwards.
constexpr unsigned char kPlainWall = 'Q';

}  // namespace

unsigned char tileOfTool(Tool tool) {
    switch (tool) {
        case Tool::Wall: return kPlainWall;
        case Tool::Floor: return tile::kFloor;
        case Tool::SmallPill: return tile::kSmallPill;
        case Tool::LargePill: return tile::kLargePill;
        case Tool::PlayerStart: return tile::kPlayerStart;
        case Tool::Ghost: return tile::kGhostHome;
        case Tool::Door: return tile::kDoor;
        case Tool::House: return tile::kFloor;
    }
    return tile::kFloor;
}

unsigned char joinedWallLetter(const LevelGrid& grid, int col, int row) {
    return joiningWallLetter(joinsWalls(grid, col - 1, row), joinsWalls(grid, col + 1, row),
                             joinsWalls(grid, col, row - 1), joinsWalls(grid, col, row + 1));
}

// Five tiles per change are enough, because a letter depends only on the four side neighbours.
// Order and repeated positions do not matter: joinsWalls asks whether a neighbour is a wall, not
// which letter it has.
void reletterWallsAround(LevelGrid& grid, const std::vector<TilePos>& changed) {
    constexpr int kAround[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const TilePos at : changed) {
        for (const auto& step : kAround) {
            const int col = at.col + step[0];
            const int row = at.row + step[1];
            if (isInsideGrid(col, row) && isWallLetter(grid.at(col, row))) {
                grid.set(col, row, joinedWallLetter(grid, col, row));
            }
        }
    }
}

House houseAt(TilePos at, int ghosts) {
    House house;
    house.ghosts = std::clamp(ghosts, House::kMinGhosts, House::kMaxGhosts);
    // Needs the clamped ghost count, since columns() derives from it and an unbounded width could
    // push the upper limit below 1. With 4 ghosts the house is 6 wide, so its left column is at
    // most 30 - 1 - 6 = 23 and column 29 stays free.
    house.topLeft.col = std::clamp(at.col, 1, kGridColumns - 1 - house.columns());
    house.topLeft.row = std::clamp(at.row, 1, kGridRows - 1 - House::kRows);
    return house;
}

std::vector<TilePos> placeHouse(LevelGrid& grid, const House& house) {
    std::vector<TilePos> covered;
    for (int r = 0; r < House::kRows; ++r) {
        const HouseRow& letters = kHouseRows[r];
        for (int c = 0; c < house.columns(); ++c) {
            const int col = house.topLeft.col + c;
            const int row = house.topLeft.row + r;
            // Tiles outside the grid are neither written nor returned.
            if (!isInsideGrid(col, row)) continue;
            const bool left = c == 0;
            const bool right = c == house.columns() - 1;
            grid.set(col, row, left ? letters.left : right ? letters.right : letters.middle);
            covered.push_back(TilePos{col, row});
        }
    }
    return covered;
}

}  // namespace knuspolin::editor
