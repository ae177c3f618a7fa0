#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace knuspolin {

inline constexpr int kGridColumns = 30;
inline constexpr int kGridRows = 15;
inline constexpr int kGridCells = kGridColumns * kGridRows;  // 450
inline constexpr int kTilePx = 30;
inline constexpr int kPlayfieldWidthPx = kGridColumns * kTilePx;  // 900
inline constexpr int kPlayfieldHeightPx = kGridRows * kTilePx;    // 450

// A tile as (column, row); (-1, -1) where a position is unknown.
struct TilePos {
    int col = -1;
    int row = -1;
    friend constexpr bool operator==(TilePos, TilePos) = default;
};

constexpr bool isInsideGrid(int col, int row) { return col >= 0 && col < kGridColumns && row >= 0 && row < kGridRows; }

// 450 tile characters, row-major: the tile (c, r) is at r * 30 + c.
class LevelGrid {
public:
    LevelGrid() { cells_.fill('-'); }

    // From exactly 15 rows of 30 characters each.
    static LevelGrid fromRows(const std::array<std::string_view, kGridRows>& rows);

    unsigned char at(int col, int row) const { return cells_[index(col, row)]; }
    void set(int col, int row, unsigned char c) { cells_[index(col, row)] = c; }

    // The character at (col, row), or 0 for a tile outside the grid; 0 is in no
    // rule of the alphabet, so a neighbour outside the map matches nothing.
    unsigned char atOrNone(int col, int row) const { return isInsideGrid(col, row) ? at(col, row) : 0; }

    std::array<unsigned char, kGridCells>& cells() { return cells_; }
    const std::array<unsigned char, kGridCells>& cells() const { return cells_; }

    friend bool operator==(const LevelGrid&, const LevelGrid&) = default;

private:
    static int index(int col, int row) { return row * kGridColumns + col; }
    std::array<unsigned char, kGridCells> cells_{};
};

}  // namespace knuspolin
