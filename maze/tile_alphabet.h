#pragma once

#include "maze/direction.h"
#include "maze/level_grid.h"

#include <array>
#include <optional>

namespace knuspolin {

// A cell of the 120 x 180 tile sheet, named by its top-left corner.
struct SheetCell {
    int x = -1;
    int y = -1;
    friend constexpr bool operator==(SheetCell, SheetCell) = default;
};

inline constexpr SheetCell kNoCell{};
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

// What a tile's cell pictures: floor (with or without a pill), a wall piece
// that fills the tile, or a ghost-house piece (floor with wall strips).
enum class Piece : unsigned char { Floor, Wall, House };

// What level set-up does with a tile beyond its cell and its two maps.
enum class SetUpAction : unsigned char {
    None,
    SmallPill,    // one more pill to eat
    LargePill,    // appended to the large pills, and one more pill while they have room
    PlayerStart,  // the player's start and the ghosts' first target
    GhostHome,    // a ghost starts here, heading as its neighbours say
};

// Everything the game knows about one tile character.
struct TileTraits {
    unsigned char letter = 0;
    Piece piece = Piece::Floor;
    // The cell set-up stores for the tile; kNoCell for the tiles that only
    // ever show the floor cell under an actor or a large pill.
    SheetCell cell;
    // Whether the tile shows that cell from the start; otherwise it shows the
    // floor cell. On a small pill the flag is the pill itself.
    bool showsCell = false;
    // Wall and house pieces: the neighbours the piece joins. A wall piece
    // draws its lit edge (top, left) or its shadow edge (bottom, right) on
    // every side it does not join; a house piece draws its wall strip there.
    DirectionSet joins = 0;
    bool playerMayEnter = false;
    GhostMapValue ghostMap = kGhostWall;
    SetUpAction setUp = SetUpAction::None;
};

// The tile alphabet. Every other character is no tile: it shows no cell of
// its own and nobody passes it.
inline constexpr std::array<TileTraits, 28> kTileAlphabet = [] {
    using enum Piece;
    using enum SetUpAction;
    // The neighbours a piece joins.
    constexpr DirectionSet none = 0;
    constexpr DirectionSet L = bit(kLeft);
    constexpr DirectionSet R = bit(kRight);
    constexpr DirectionSet U = bit(kUp);
    constexpr DirectionSet D = bit(kDown);
    return std::array<TileTraits, 28>{{
        // letter, piece, cell, shows cell, joins, player, ghost map, set-up
        {tile::kFloor, Floor, kFloorCell, false, none, true, kGhostOpen, None},
        {tile::kSmallPill, Floor, kPillCell, true, none, true, kGhostOpen, SmallPill},
        {tile::kLargePill, Floor, kNoCell, false, none, true, kGhostOpen, LargePill},
        {tile::kPlayerStart, Floor, kNoCell, false, none, true, kGhostOpen, PlayerStart},
        {tile::kGhostHome, Floor, kNoCell, false, none, false, kGhostOpen, GhostHome},
        {tile::kDoor, Floor, kFloorCell, true, none, false, kGhostDoor, None},  // told from floor by the ghost map only
        // Wall pieces: corners, branches, ends, straight runs, a lone block, the inside of a thick wall.
        {'A', Wall, {0, 0}, true, R | D, false, kGhostWall, None},
        {'B', Wall, {30, 0}, true, L | D, false, kGhostWall, None},
        {'C', Wall, {60, 0}, true, R | U, false, kGhostWall, None},
        {'D', Wall, {90, 0}, true, L | U, false, kGhostWall, None},
        {'G', Wall, {0, 30}, true, R | U | D, false, kGhostWall, None},
        {'H', Wall, {30, 30}, true, L | U | D, false, kGhostWall, None},
        {'E', Wall, {60, 30}, true, L | R | D, false, kGhostWall, None},
        {'F', Wall, {90, 30}, true, L | R | U, false, kGhostWall, None},
        {'K', Wall, {0, 60}, true, L, false, kGhostWall, None},
        {'J', Wall, {30, 60}, true, R, false, kGhostWall, None},
        {'N', Wall, {60, 60}, true, U, false, kGhostWall, None},
        {'O', Wall, {90, 60}, true, D, false, kGhostWall, None},
        {'M', Wall, {0, 90}, true, U | D, false, kGhostWall, None},
        {'L', Wall, {30, 90}, true, L | R, false, kGhostWall, None},
        {'Q', Wall, {60, 90}, true, none, false, kGhostWall, None},
        {'Y', Wall, {90, 90}, true, L | R | U | D, false, kGhostWall, None},
        // Ghost-house pieces: the house goes on where they join.
        {'R', House, {0, 120}, true, R | D, false, kGhostWall, None},
        {'T', House, {30, 120}, true, L | D, false, kGhostWall, None},
        {'U', House, {60, 120}, true, R | U, false, kGhostWall, None},
        {'W', House, {90, 120}, true, L | U, false, kGhostWall, None},
        {'S', House, {0, 150}, true, L | R | D, false, kGhostWall, None},
        {'V', House, {30, 150}, true, L | R | U, false, kGhostWall, None},
    }};
}();

// A character outside the alphabet: no cell, the flag left set, a wall to all.
inline constexpr TileTraits kNoTile{0, Piece::Floor, kNoCell, true, 0, false, kGhostWall, SetUpAction::None};

namespace detail {
// The alphabet's row of every character; kNoRow for no tile.
inline constexpr unsigned char kNoRow = 0xFF;
inline constexpr std::array<unsigned char, 256> kRowOfCharacter = [] {
    std::array<unsigned char, 256> rows{};
    rows.fill(kNoRow);
    for (std::size_t i = 0; i < kTileAlphabet.size(); ++i)
        rows[kTileAlphabet[i].letter] = static_cast<unsigned char>(i);
    return rows;
}();
}  // namespace detail

constexpr const TileTraits& tileTraits(unsigned char c) {
    const unsigned char row = detail::kRowOfCharacter[c];
    return row == detail::kNoRow ? kNoTile : kTileAlphabet[row];
}

constexpr bool isInAlphabet(unsigned char c) { return detail::kRowOfCharacter[c] != detail::kNoRow; }

// The sixteen wall pieces; they join into continuous walls.
constexpr bool isWallLetter(unsigned char c) { return isInAlphabet(c) && tileTraits(c).piece == Piece::Wall; }

// The six ghost-house walls: floor with a wall strip along the named sides.
constexpr bool isHouseLetter(unsigned char c) { return isInAlphabet(c) && tileTraits(c).piece == Piece::House; }

// Floor the player may walk on.
constexpr bool playerMayEnter(unsigned char c) { return tileTraits(c).playerMayEnter; }

constexpr GhostMapValue ghostMapValue(unsigned char c) { return tileTraits(c).ghostMap; }

constexpr bool countsAsPill(unsigned char c) {
    const SetUpAction action = tileTraits(c).setUp;
    return action == SetUpAction::SmallPill || action == SetUpAction::LargePill;
}

// The sheet cell a wall or ghost-house letter draws; nullopt for any other character.
constexpr std::optional<SheetCell> wallCell(unsigned char c) {
    if (!isWallLetter(c) && !isHouseLetter(c)) return std::nullopt;
    return tileTraits(c).cell;
}

// The wall letter that joins a wall tile to the neighbours in the set (those
// that are wall or ghost-house tiles).
constexpr unsigned char joiningWallLetter(DirectionSet joins) {
    for (const TileTraits& t : kTileAlphabet) {
        if (t.piece == Piece::Wall && t.joins == joins) return t.letter;
    }
    return 0;  // never: the sixteen wall pieces cover every set
}

// The sixteen wall pieces are the sixteen ways a wall tile can join its
// neighbours, each once; and every piece has a cell of its own.
static_assert([] {
    for (DirectionSet joins = 0; joins < 16; ++joins) {
        int pieces = 0;
        for (const TileTraits& t : kTileAlphabet) pieces += t.piece == Piece::Wall && t.joins == joins ? 1 : 0;
        if (pieces != 1) return false;
    }
    for (const TileTraits& a : kTileAlphabet) {
        for (const TileTraits& b : kTileAlphabet) {
            const bool ownCell = a.piece != Piece::Floor && b.piece != Piece::Floor;
            if (&a != &b && ownCell && a.cell == b.cell) return false;
        }
    }
    return true;
}());

// The same, given which neighbours (left, right, up, down) join.
constexpr unsigned char joiningWallLetter(bool left, bool right, bool up, bool down) {
    return joiningWallLetter((left ? bit(kLeft) : 0) | (right ? bit(kRight) : 0) | (up ? bit(kUp) : 0) |
                             (down ? bit(kDown) : 0));
}

}  // namespace knuspolin
