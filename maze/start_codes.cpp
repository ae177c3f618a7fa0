#include "maze/start_codes.h"

#include "maze/tile_alphabet.h"

namespace knuspolin {

// The rules are tried in order; the first that holds gives the code.
int ghostStartCode(const LevelGrid& grid, int col, int row) {
    // Neighbours in Direction order: left, right, up, down.
    const unsigned char beside[4] = {grid.atOrNone(col - 1, row), grid.atOrNone(col + 1, row),
                                     grid.atOrNone(col, row - 1), grid.atOrNone(col, row + 1)};
    const unsigned char twoAway[4] = {grid.atOrNone(col - 2, row), grid.atOrNone(col + 2, row),
                                      grid.atOrNone(col, row - 2), grid.atOrNone(col, row + 2)};

    for (int d = 0; d < 4; ++d) {
        if (beside[d] == tile::kDoor) return kNoDoorPassOffset + d;  // head through the door at once
    }
    for (int d = 0; d < 4; ++d) {
        if (beside[d] == tile::kSmallPill) return kNoDoorPassOffset + d;  // start outside, heading for the pill
    }
    for (int d = 0; d < 4; ++d) {
        if (beside[d] == tile::kFloor) return d;
    }
    for (int d = 0; d < 4; ++d) {
        if (beside[d] == tile::kGhostHome && twoAway[d] == tile::kDoor) return d;  // behind a ghost at a door
    }
    for (int d = 0; d < 4; ++d) {
        if (beside[d] == tile::kGhostHome) return d;
    }
    return kStandingGhost;
}

}  // namespace knuspolin
