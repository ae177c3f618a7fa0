/*
 * Turns a level grid into the wall, open and door cells the ghosts move by, and works out from
 * them which ways a ghost arriving at a tile may take next.
 */
#include "maze/ghost_map.h"

namespace knuspolin {
namespace {

// Where a ghost with the door passage looks for a door, per heading.
constexpr int kDoorSearchOrder[4][4] = {
    {kLeft, kUp, kDown, kRight},  // heading left
    {kRight, kUp, kDown, kLeft},  // heading right
    {kUp, kLeft, kRight, kDown},  // heading up
    {kDown, kLeft, kRight, kUp},  // heading down
};

}  // namespace

void GhostMap::set(int col, int row, int value) {
    if (isInsideGrid(col, row)) cells_[row * kGridColumns + col] = static_cast<unsigned char>(value);
}

int GhostMap::at(int col, int row) const {
    return isInsideGrid(col, row) ? int{cells_[row * kGridColumns + col]} : int{kGhostWall};
}

GhostMap GhostMap::of(const LevelGrid& grid) {
    GhostMap map;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) map.set(col, row, ghostMapValue(grid.at(col, row)));
    }
    return map;
}

// heading must be 0 to 3: it picks the row of the door search order, and its reverse becomes a
// shift count.
GhostWays ghostWaysAt(const GhostMap& map, int col, int row, int heading, int mayPassDoor) {
    auto cellTowards = [&](int d) { return map.at(col + columnStep(d), row + rowStep(d)); };
    DirectionSet open = 0;
    for (int d = kLeft; d <= kDown; ++d) {
        if (cellTowards(d) == kGhostOpen) open |= bit(d);
    }
    if (mayPassDoor) {
        for (const int d : kDoorSearchOrder[heading]) {
            if (cellTowards(d) == kGhostDoor) {
                open |= bit(d);
                mayPassDoor = 0;
                break;
            }
        }
    }
    const DirectionSet back = bit(reverseOf(heading));
    const DirectionSet onwards = open & ~back;
    // Heading right with left and up open, open is 5 and back is 1, so only up (4) remains. With
    // left alone open, onwards is 0 and the way back is returned.
    return GhostWays{onwards != 0 ? onwards : open & back, mayPassDoor};
}

}  // namespace knuspolin
