#pragma once

#include "maze/level_grid.h"

#include <optional>

namespace knuspolin {

// A cell of the 120 x 180 tile sheet, named by its top-left corner.
struct SheetCell {
    int x = -1;
    int y = -1;
    friend constexpr bool operator==(SheetCell, SheetCell) = default;
};

inline constexpr SheetCell kFloorCell{60, 150};
inline constexpr SheetCell kPillCell{90, 150};

// What the ghosts' own map holds per tile.
enum GhostMapValue : unsigned char { kGhostWall = 0, kGhostOpen = 1, kGhostDoor = 2 };

namespace tile {
inline constexpr unsigned char kFloor = '-';
inline constexpr unsigned char kSmallPill = 'I';
inline constexpr unsigned char kLargePill = 'X';
inline constexpr unsigned char kPlayerStart = 'P';
inline constexpr unsigned char kGhostHome = 'Z';
inline constexpr unsigned char kDoor = '_';
// What a short level file leaves in the cells it did not fill.
inline constexpr unsigned char kEndOfFile = 0xFF;
}  // namespace tile

// The sixteen wall pieces; they join into continuous walls.
constexpr bool isWallLetter(unsigned char c) {
    switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G':
        case 'H':
        case 'J':
        case 'K':
        case 'L':
        case 'M':
        case 'N':
        case 'O':
        case 'Q':
        case 'Y': return true;
        default: return false;
    }
}

// The six ghost-house walls: floor with a wall strip along the named sides.
constexpr bool isHouseLetter(unsigned char c) {
    return c == 'R' || c == 'S' || c == 'T' || c == 'U' || c == 'V' || c == 'W';
}

constexpr bool isInAlphabet(unsigned char c) {
    return isWallLetter(c) || isHouseLetter(c) || c == tile::kFloor || c == tile::kSmallPill || c == tile::kLargePill ||
           c == tile::kPlayerStart || c == tile::kGhostHome || c == tile::kDoor;
}

// Floor the player may walk on.
constexpr bool playerMayEnter(unsigned char c) {
    return c == tile::kFloor || c == tile::kSmallPill || c == tile::kLargePill || c == tile::kPlayerStart;
}

constexpr GhostMapValue ghostMapValue(unsigned char c) {
    if (playerMayEnter(c) || c == tile::kGhostHome) return kGhostOpen;
    if (c == tile::kDoor) return kGhostDoor;
    return kGhostWall;
}

constexpr bool countsAsPill(unsigned char c) { return c == tile::kSmallPill || c == tile::kLargePill; }

// The sheet cell a wall or ghost-house letter draws; nullopt for any other character.
constexpr std::optional<SheetCell> wallCell(unsigned char c) {
    switch (c) {
        case 'A': return SheetCell{0, 0};
        case 'B': return SheetCell{30, 0};
        case 'C': return SheetCell{60, 0};
        case 'D': return SheetCell{90, 0};
        case 'G': return SheetCell{0, 30};
        case 'H': return SheetCell{30, 30};
        case 'E': return SheetCell{60, 30};
        case 'F': return SheetCell{90, 30};
        case 'K': return SheetCell{0, 60};
        case 'J': return SheetCell{30, 60};
        case 'N': return SheetCell{60, 60};
        case 'O': return SheetCell{90, 60};
        case 'M': return SheetCell{0, 90};
        case 'L': return SheetCell{30, 90};
        case 'Q': return SheetCell{60, 90};
        case 'Y': return SheetCell{90, 90};
        case 'R': return SheetCell{0, 120};
        case 'T': return SheetCell{30, 120};
        case 'U': return SheetCell{60, 120};
        case 'W': return SheetCell{90, 120};
        case 'S': return SheetCell{0, 150};
        case 'V': return SheetCell{30, 150};
        default: return std::nullopt;
    }
}

// The wall letter that joins a wall tile to its neighbours, given which of
// them (left, right, up, down) are wall or ghost-house tiles.
constexpr unsigned char joiningWallLetter(bool left, bool right, bool up, bool down) {
    constexpr unsigned char kByMask[16] = {
        // bit 3 left, bit 2 right, bit 1 up, bit 0 down
        'Q', 'O', 'N', 'M', 'J', 'A', 'C', 'G', 'K', 'B', 'D', 'H', 'L', 'E', 'F', 'Y',
    };
    return kByMask[(left ? 8 : 0) | (right ? 4 : 0) | (up ? 2 : 0) | (down ? 1 : 0)];
}

}  // namespace knuspolin
