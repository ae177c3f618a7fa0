/*
 * Judges whether a level can be played and gathers what it notices as findings, leaving the grid
 * unchanged. A Checker scans the characters and counts, floods the maze from the player start,
 * follows the moving ghosts by their own rules, and then tests the outer border against both
 * reached areas. Three entry points wrap it: for a plain grid, for a file that may be short or too
 * long, and for a built-in level, which is also compared with its catalogue row.
 */
#include "maze/level_check.h"

#include "maze/builtin_levels.h"
#include "maze/ghost_map.h"
#include "maze/pill_field.h"
#include "maze/start_codes.h"
#include "maze/tile_alphabet.h"

#include <array>
#include <cstdio>
#include <deque>

namespace knuspolin {
namespace {

// The arguments go straight into a C variadic call, so they must match the pattern, and text must
// come as a char pointer. Anything beyond 255 characters is cut off, still ending in a NUL.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

std::string describe(unsigned char c) {
    if (c >= 0x21 && c < 0x7F) return format("'%c' (0x%02X)", c, c);
    return format("0x%02X", c);
}

using TileSet = std::array<bool, kGridCells>;

constexpr int indexOf(int col, int row) { return row * kGridColumns + col; }

// Serves one run over one grid. It keeps references to the grid and the result, so both must
// outlive it, and its areas are never reset.
class Checker {
public:
    Checker(const LevelGrid& grid, LevelCheck& out) : grid_(grid), ghostMap_(GhostMap::of(grid)), out_(out) {}

    // The order matters: checkCounts finds the start that playerReach floods from, checkGhosts
    // compares with playerArea_, and checkBorder reads both areas. Without a start playerArea_
    // stays empty, so checkPills is skipped; it would report every pill as out of reach.
    void run(CheckOptions options, int cellsFromFile) {
        checkAlphabet(cellsFromFile);
        checkCounts();
        if (start_.col >= 0) {
            playerArea_ = playerReach(start_);
            checkPills();
        }
        checkGhosts();
        checkBorder();
        if (options.wallJoins) checkWallJoins();
    }

private:
    void add(Severity s, int col, int row, std::string message) {
        out_.findings.push_back(Finding{s, col, row, std::move(message)});
    }

    void checkAlphabet(int cellsFromFile) {
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                // Cells are visited row by row, so the first index past the limit ends the whole
                // scan: with 100 cells read it stops at column 10 of row 3.
                if (indexOf(col, row) >= cellsFromFile) return;  // the unread rest is reported once
                const unsigned char c = grid_.at(col, row);
                if (!isInAlphabet(c)) {
                    add(Severity::Error, col, row,
                        format("character %s is not a tile: nobody can pass it and it shows no picture",
                               describe(c).c_str()));
                }
            }
        }
    }

    void checkCounts() {
        int starts = 0;
        int ghosts = 0;
        int largePills = 0;
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                const unsigned char c = grid_.at(col, row);
                if (c == tile::kPlayerStart) {
                    ++starts;
                    start_ = TilePos{col, row};
                } else if (c == tile::kGhostHome && ++ghosts > kMaxGhosts) {
                    add(Severity::Error, col, row,
                        format("ghost number %d: a level holds at most 15 ghosts; this one is left out", ghosts));
                } else if (c == tile::kLargePill && ++largePills > PillField::kCapacity) {
                    add(Severity::Error, col, row,
                        format("large pill number %d: a level holds at most 15 large pills; this one is plain floor",
                               largePills));
                }
            }
        }
        if (starts == 0) add(Severity::Error, -1, -1, "no player start 'P': the level cannot be played");
        if (starts > 1) {
            add(Severity::Error, start_.col, start_.row,
                format("%d player starts 'P'; the last one in reading order would be the start", starts));
        }
    }

    TileSet playerReach(TilePos from) const {
        TileSet seen{};
        std::deque<TilePos> queue{from};
        // Tiles are marked when queued, not when taken out, so none is queued twice and the loop
        // ends after at most 450 tiles.
        seen[indexOf(from.col, from.row)] = true;
        while (!queue.empty()) {
            const TilePos at = queue.front();
            queue.pop_front();
            for (int d = kLeft; d <= kDown; ++d) {
                const int col = at.col + columnStep(d);
                const int row = at.row + rowStep(d);
                if (!isInsideGrid(col, row) || seen[indexOf(col, row)] || !playerMayEnter(grid_.at(col, row))) continue;
                seen[indexOf(col, row)] = true;
                queue.push_back(TilePos{col, row});
            }
        }
        return seen;
    }

    void checkPills() {
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                if (countsAsPill(grid_.at(col, row)) && !playerArea_[indexOf(col, row)]) {
                    add(Severity::Error, col, row,
                        "pill the player cannot reach from the start: the level can never be finished");
                }
            }
        }
    }

    // Every tile a ghost may come to, following the ghosts' own rules: it
    // decides on arriving at a tile, never turns back but in a dead end, and
    // passes at most one door, the first in its search order, while it has
    // the passage.
    bool ghostReachesPlayer(TilePos home, int code) {
        // The tile alone is not enough to mark as visited: a ghost that comes back with another
        // heading, or without the passage, may have other ways on.
        struct State {
            int col, row, heading, mayPassDoor;
        };
        std::array<bool, std::size_t{kGridCells} * 8> seen{};
        // Packs a state into 0 to 3599, which fits seen as long as the heading is 0 to 3 and
        // mayPassDoor 0 or 1. Tile (2, 1) has index 32, so heading right with the passage gives
        // (32 * 4 + 1) * 2 + 1 = 259.
        auto key = [](const State& s) { return (indexOf(s.col, s.row) * 4 + s.heading) * 2 + s.mayPassDoor; };
        const int heading = startHeading(code);
        // A ghost decides on arriving at a tile, so the search begins one step from home in the
        // start heading; checkGhosts marks the home tile itself.
        const State first{home.col + columnStep(heading), home.row + rowStep(heading), heading, startMayPassDoor(code)};
        if (!isInsideGrid(first.col, first.row)) return false;
        std::deque<State> queue{first};
        seen[key(first)] = true;
        bool reaches = false;
        while (!queue.empty()) {
            const State s = queue.front();
            queue.pop_front();
            ghostArea_[indexOf(s.col, s.row)] = true;
            // The search goes on after a hit, because checkBorder needs every tile this ghost can
            // come to in ghostArea_.
            if (start_.col >= 0 && playerArea_[indexOf(s.col, s.row)]) reaches = true;
            const GhostWays ways = ghostWaysAt(ghostMap_, s.col, s.row, s.heading, s.mayPassDoor);
            for (int d = kLeft; d <= kDown; ++d) {
                if (!contains(ways.ways, d)) continue;
                const State next{s.col + columnStep(d), s.row + rowStep(d), d, ways.mayPassDoor};
                if (!isInsideGrid(next.col, next.row) || seen[key(next)]) continue;
                seen[key(next)] = true;
                queue.push_back(next);
            }
        }
        return reaches;
    }

    void checkGhosts() {
        int number = 0;
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                // number++ runs only on a ghost tile, since || stops at any other. The first 15
                // ghosts pass with 0 to 14, and the messages print number - 1, so ghosts are
                // numbered from 0 here but from 1 in checkCounts.
                if (grid_.at(col, row) != tile::kGhostHome || number++ >= kMaxGhosts) continue;
                // Marked before the start code is looked at, so that a standing ghost on the outer
                // border is reported too.
                ghostArea_[indexOf(col, row)] = true;
                const int code = ghostStartCode(grid_, col, row);
                if (code == kStandingGhost) {
                    ++out_.standingGhosts;
                    add(Severity::Note, col, row,
                        format("ghost %d is walled in and stands still for the whole level", number - 1));
                    continue;
                }
                // A ghost that never comes near makes the level easier, not unplayable.
                if (!ghostReachesPlayer(TilePos{col, row}, code)) {
                    add(Severity::Warning, col, row,
                        format("ghost %d (start code %d, heading %s) can never reach the player's part of the maze",
                               number - 1, code, directionName(startHeading(code))));
                }
            }
        }
    }

    // The actors assume that every tile they reach has its four neighbours
    // inside the grid.
    void checkBorder() {
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                const bool border = row == 0 || col == 0 || row == kGridRows - 1 || col == kGridColumns - 1;
                if (!border) continue;
                const bool byPlayer = playerArea_[indexOf(col, row)];
                // Only reached tiles count: a border tile that is not wall but cut off from
                // everybody gives no finding. When both can reach it, the message names the
                // player.
                if (byPlayer || ghostArea_[indexOf(col, row)]) {
                    add(Severity::Error, col, row,
                        format("open tile on the outer border that %s can reach: the border must be wall",
                               byPlayer ? "the player" : "a ghost"));
                }
            }
        }
    }

    bool joins(int col, int row) const {
        if (!isInsideGrid(col, row)) return false;  // outside the grid counts as open
        const unsigned char c = grid_.at(col, row);
        return isWallLetter(c) || isHouseLetter(c);
    }

    void checkWallJoins() {
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                const unsigned char c = grid_.at(col, row);
                if (!isWallLetter(c)) continue;
                // The flags are left, right, up and down. In the corner (0, 0) left and up are
                // false, as nothing lies there to join.
                const unsigned char fit = joiningWallLetter(joins(col - 1, row), joins(col + 1, row),
                                                            joins(col, row - 1), joins(col, row + 1));
                if (fit != c) {
                    add(Severity::Warning, col, row,
                        format("wall letter '%c' does not join its neighbours; '%c' would", c, fit));
                }
            }
        }
    }

    const LevelGrid& grid_;
    const GhostMap ghostMap_;
    LevelCheck& out_;
    TilePos start_{};
    TileSet playerArea_{};
    // Collects the tiles of all ghosts together; it is not cleared between one ghost and the next.
    TileSet ghostArea_{};
};

}  // namespace

int LevelCheck::count(Severity s) const {
    int n = 0;
    for (const Finding& f : findings) n += f.severity == s ? 1 : 0;
    return n;
}

LevelCheck checkLevel(const LevelGrid& grid, CheckOptions options) {
    LevelCheck result;
    Checker(grid, result).run(options, kGridCells);
    return result;
}

LevelCheck checkLevelFile(const LevelFile& file, CheckOptions options) {
    LevelCheck result;
    if (file.cellsRead < kGridCells) {
        // The number of cells read is also the index of the first missing one: 100 gives column
        // 10, row 3.
        const int col = file.cellsRead % kGridColumns;
        const int row = file.cellsRead / kGridColumns;
        result.findings.push_back(Finding{
            Severity::Error, col, row,
            format("short file: only %d of 450 cells; the cells from here on are filled with 0xFF", file.cellsRead)});
    }
    if (file.trailingData) {
        result.findings.push_back(Finding{Severity::Warning, -1, -1, "data after the 450th cell is ignored"});
    }
    // Only the alphabet check stops at cellsRead; the other checks go over the filled cells as
    // well.
    Checker(file.grid, result).run(options, file.cellsRead);
    return result;
}

LevelCheck checkBuiltinLevel(int levelIndex) {
    const std::optional<LevelGrid> grid = builtinGrid(levelIndex);
    // An index outside 0 to 25 ends here too, so the catalogue below is indexed only within its
    // range.
    if (!grid) {
        LevelCheck result;
        result.findings.push_back(Finding{Severity::Error, -1, -1, "the grid of this level is not authored yet"});
        return result;
    }
    // The last level spells THE END in free-standing blocks around the player
    // and its six pills: its wall letters are decoration, not joins, and its
    // ghosts are kept out of the player's way. Every other built-in grid must
    // be clean, so its warnings count as errors.
    const bool decorative = levelIndex == kBuiltinLevelCount - 1;
    LevelCheck result = checkLevel(*grid, CheckOptions{.wallJoins = !decorative});
    for (Finding& f : result.findings) {
        // Notes, such as the one for a standing ghost, and errors keep their severity. The
        // catalogue findings are added after this loop, so they stay errors for the last level as
        // well.
        if (f.severity == Severity::Warning) f.severity = decorative ? Severity::Note : Severity::Error;
    }

    const LevelCatalogueEntry& row = levelCatalogue()[levelIndex];
    int ghosts = 0, large = 0, small = 0;
    for (unsigned char c : grid->cells()) {
        ghosts += c == tile::kGhostHome;
        large += c == tile::kLargePill;
        small += c == tile::kSmallPill;
    }
    // Adds nothing when the numbers agree; 3 large pills where 4 are wanted reads "3 large pills,
    // the catalogue says 4".
    auto expect = [&result](const char* what, int found, int wanted) {
        if (found != wanted) {
            result.findings.push_back(
                Finding{Severity::Error, -1, -1, format("%d %s, the catalogue says %d", found, what, wanted)});
        }
    };
    expect("ghosts", ghosts, row.ghosts);
    expect("large pills", large, row.largePills);
    expect("small pills", small, row.smallPills);
    if (grid->at(row.playerStart.col, row.playerStart.row) != tile::kPlayerStart) {
        result.findings.push_back(Finding{Severity::Error, row.playerStart.col, row.playerStart.row,
                                          "the catalogue's player start is not the 'P' tile"});
    }
    return result;
}

}  // namespace knuspolin
