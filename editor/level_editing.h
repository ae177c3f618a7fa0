#pragma once

// The editor's rules for what a tool puts on the grid: the character each
// tool paints, the wall letters that follow from the neighbours, and the
// ghost house that the house tool places in one piece.
#include "maze/level_grid.h"

#include <vector>

namespace knuspolin::editor {

enum class Tool { Wall, Floor, SmallPill, LargePill, PlayerStart, Ghost, Door, House };

// The character a tool paints on one tile; the house tool paints a whole
// house (placeHouse) and has none.
unsigned char tileOfTool(Tool tool);

// The wall letter for (col, row) that joins the wall tiles and house walls
// around it; outside the grid counts as open, as the level checker has it.
unsigned char joinedWallLetter(const LevelGrid& grid, int col, int row);

// Gives every wall tile among the changed tiles and their four neighbours
// the letter that joins its neighbours. House walls keep their letters: they
// follow from their place in the house, not from the neighbours. Wall tiles
// further away are left as they are, so a level opened from a file keeps the
// letters it was drawn with.
void reletterWallsAround(LevelGrid& grid, const std::vector<TilePos>& changed);

// A ghost house of `ghosts` ghosts in a row: the row of ghosts with a door at
// each end, and the house walls above and below,
//   R S S S S T
//   _ Z Z Z Z _
//   U V V V V W
// There are no house walls with a strip on one side only, so a house is
// always three rows high and two tiles wider than its row of ghosts.
struct House {
    static constexpr int kRows = 3;
    static constexpr int kMinGhosts = 1;
    // Fifteen ghosts at most fit into a level.
    static constexpr int kMaxGhosts = 15;

    TilePos topLeft;
    int ghosts = 4;

    int columns() const { return ghosts + 2; }
};

// The house of `ghosts` ghosts whose top-left corner is nearest to `at`
// while the house lies wholly inside the border (which stays free for the
// enclosing wall).
House houseAt(TilePos at, int ghosts);

// Writes the house into the grid; returns the tiles it covers.
std::vector<TilePos> placeHouse(LevelGrid& grid, const House& house);

}  // namespace knuspolin::editor
