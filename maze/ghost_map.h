#pragma once

#include "maze/direction.h"
#include "maze/level_grid.h"
#include "maze/tile_alphabet.h"

#include <array>

namespace knuspolin {

// The ghosts' own map of the maze: per tile wall, open or door. A tile outside
// the grid is wall, so a ghost never looks past the border.
class GhostMap {
public:
    GhostMap() { clear(); }

    // Every tile wall.
    void clear() { cells_.fill(kGhostWall); }
    // Ignored for a tile outside the grid.
    void set(int col, int row, int value);
    int at(int col, int row) const;

    // The map level set-up writes for the grid.
    static GhostMap of(const LevelGrid& grid);

private:
    std::array<unsigned char, kGridCells> cells_{};
};

// Where a ghost that has just reached (col, row) with heading h may go on, and
// whether it still has its door passage afterwards.
struct GhostWays {
    DirectionSet ways = 0;
    int mayPassDoor = 0;
};

// A neighbour is open when the map says so. While the ghost has the door
// passage, the first door in the search order for its heading counts as open
// too, and finding it uses the passage up, whichever way the ghost then takes.
// The ghost never turns back, unless that is the only open way (a dead end);
// no way at all means it is walled in.
GhostWays ghostWaysAt(const GhostMap& map, int col, int row, int heading, int mayPassDoor);

}  // namespace knuspolin
