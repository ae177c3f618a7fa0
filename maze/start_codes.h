#pragma once

#include "maze/level_grid.h"

namespace knuspolin {

// A level holds at most this many ghosts; a ghost home beyond them stays empty.
inline constexpr int kMaxGhosts = 15;

// Start codes of a ghost home: 0..3 heads that way and may pass one door;
// 10..13 heads that way (code - 10) with no door passage; -1 stands for good.
inline constexpr int kStandingGhost = -1;
inline constexpr int kNoDoorPassOffset = 10;

// The heading a start code gives (kNone for a standing ghost), and whether
// the ghost may pass a door once.
constexpr int startHeading(int code) { return code >= kNoDoorPassOffset ? code - kNoDoorPassOffset : code; }
constexpr int startMayPassDoor(int code) { return code >= kNoDoorPassOffset ? 0 : 1; }

// The start code of the ghost whose home is (col, row). A neighbour outside
// the grid matches no rule.
int ghostStartCode(const LevelGrid& grid, int col, int row);

}  // namespace knuspolin
