#pragma once

#include "maze/level_file.h"
#include "maze/level_grid.h"

#include <string>
#include <vector>

namespace knuspolin {

enum class Severity { Error, Warning, Note };

// One thing the checker found; col and row are -1 when it is about no tile.
struct Finding {
    Severity severity;
    int col;
    int row;
    std::string message;
};

struct LevelCheck {
    std::vector<Finding> findings;
    // Ghosts that stand walled in for the whole level.
    int standingGhosts = 0;

    int count(Severity s) const;
    bool playable() const { return count(Severity::Error) == 0; }
};

struct CheckOptions {
    // Wall letters that do not join their neighbours are reported as warnings.
    bool wallJoins = true;
};

// Everything a level can be held to: the alphabet, one start tile, at most 15
// ghosts and 15 large pills, an enclosed border, every pill reachable by the
// player and every moving ghost able to reach the player's part of the maze.
LevelCheck checkLevel(const LevelGrid& grid, CheckOptions options = {});

// The same for a level file, with what reading it found: a file that ended
// early, data after the 450th cell.
LevelCheck checkLevelFile(const LevelFile& file, CheckOptions options = {});

// A built-in level, also against its catalogue row.
LevelCheck checkBuiltinLevel(int levelIndex);

}  // namespace knuspolin
