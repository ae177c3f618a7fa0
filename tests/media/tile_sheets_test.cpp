// The 26 tile sheets: the cell of every character and the edge rules of the wall pieces.
#include "maze/tile_alphabet.h"
#include "media/picture_catalogue.h"
#include "tests/media/media_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace knuspolin {
namespace {

using test::loadBitmap;
using test::luminance;
using test::rgbAt;

// The cell of 'Y', the inside of a thick wall: no edge at all.
constexpr SheetCell kInside = tileTraits('Y').cell;

// A wall piece draws its edges on the sides it does not join.
struct WallEdges {
    char letter;
    SheetCell cell;
    bool litTop;
    bool litLeft;
    bool shadowBottom;
    bool shadowRight;
};

std::vector<WallEdges> wallPieces() {
    std::vector<WallEdges> pieces;
    for (const TileTraits& t : kTileAlphabet) {
        if (t.piece != Piece::Wall) continue;
        pieces.push_back(WallEdges{static_cast<char>(t.letter), t.cell, !contains(t.joins, kUp),
                                   !contains(t.joins, kLeft), !contains(t.joins, kDown), !contains(t.joins, kRight)});
    }
    return pieces;
}

class TileSheet : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        sheet_ = loadBitmap(tileSheetPictureId(GetParam()));
        ASSERT_EQ(sheet_.size(), QSize(120, 180));
    }

    QRgb at(int cellX, int cellY, int x, int y) const { return rgbAt(sheet_, cellX + x, cellY + y); }
    QRgb at(SheetCell cell, int x, int y) const { return at(cell.x, cell.y, x, y); }
    QRgb floor() const { return at(kFloorCell, 0, 0); }

    // Brightness of a line of a cell relative to the same pixels of the plain wall inside, and
    // whether it is the same pixels exactly. The three pixels at either end are left out: the
    // corners belong to two edges.
    struct Line {
        double brighterBy;
        bool sameAsInside;
    };
    Line compareLine(const WallEdges& piece, const std::function<std::array<int, 2>(int)>& pixel) const {
        double sum = 0;
        bool same = true;
        for (int i = 3; i < kCellPx - 3; ++i) {
            const auto [x, y] = pixel(i);
            const QRgb mine = at(piece.cell, x, y);
            const QRgb inside = at(kInside, x, y);
            sum += luminance(mine) - luminance(inside);
            same = same && mine == inside;
        }
        return {sum / (kCellPx - 6), same};
    }

    void expectEdge(const Line& line, bool drawn, double sign) const {
        if (drawn) {
            EXPECT_GT(sign * line.brighterBy, 15.0);
        } else {
            EXPECT_TRUE(line.sameAsInside);
        }
    }

    QImage sheet_;
};

TEST_P(TileSheet, WallPiecesShowTheirLitAndShadowEdges) {
    for (const WallEdges& piece : wallPieces()) {
        SCOPED_TRACE(piece.letter);
        const auto top = [](int i) { return std::array<int, 2>{i, 0}; };
        const auto left = [](int i) { return std::array<int, 2>{0, i}; };
        expectEdge(compareLine(piece, top), piece.litTop, +1.0);
        expectEdge(compareLine(piece, left), piece.litLeft, +1.0);
        for (int depth : {1, 2}) {
            const auto bottom = [depth](int i) { return std::array<int, 2>{i, kCellPx - depth}; };
            const auto right = [depth](int i) { return std::array<int, 2>{kCellPx - depth, i}; };
            expectEdge(compareLine(piece, bottom), piece.shadowBottom, -1.0);
            expectEdge(compareLine(piece, right), piece.shadowRight, -1.0);
        }
        // The lit line is one pixel, the shadow two: the next lines in are plain wall.
        const auto secondRow = [](int i) { return std::array<int, 2>{i, 1}; };
        const auto thirdFromBottom = [](int i) { return std::array<int, 2>{i, kCellPx - 3}; };
        EXPECT_TRUE(compareLine(piece, secondRow).sameAsInside);
        EXPECT_TRUE(compareLine(piece, thirdFromBottom).sameAsInside);
    }
}

// Wall tiles side by side must join: every piece carries the same texture away from its edges.
TEST_P(TileSheet, WallPiecesShareOneTextureInside) {
    for (const WallEdges& piece : wallPieces()) {
        SCOPED_TRACE(piece.letter);
        int differing = 0;
        for (int y = 2; y < kCellPx - 2; ++y) {
            for (int x = 2; x < kCellPx - 2; ++x) {
                differing += at(piece.cell, x, y) != at(kInside, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_P(TileSheet, FloorCellIsPlainFloor) {
    for (int y = 0; y < kCellPx; ++y) {
        for (int x = 0; x < kCellPx; ++x) {
            ASSERT_EQ(at(kFloorCell, x, y), floor()) << x << "," << y;
        }
    }
    // Walls and floor must be told apart at a glance.
    double wall = 0;
    for (int y = 0; y < kCellPx; ++y) {
        for (int x = 0; x < kCellPx; ++x) {
            wall += luminance(at(kInside, x, y));
        }
    }
    EXPECT_GT(std::abs(luminance(floor()) - wall / (kCellPx * kCellPx)), 25.0);
}

TEST_P(TileSheet, PillCellIsFloorWithABallInTheMiddle) {
    int ballPixels = 0;
    for (int y = 0; y < kCellPx; ++y) {
        for (int x = 0; x < kCellPx; ++x) {
            const double distance = std::hypot(x + 0.5 - 15.0, y + 0.5 - 15.0);
            const bool isFloor = at(kPillCell, x, y) == floor();
            if (distance > 8.0) {
                EXPECT_TRUE(isFloor) << x << "," << y;
            }
            if (distance < 5.0) {
                EXPECT_FALSE(isFloor) << x << "," << y;
            }
            ballPixels += isFloor ? 0 : 1;
        }
    }
    // About 13 pixels across.
    EXPECT_GT(ballPixels, 100);
    EXPECT_LT(ballPixels, 180);
}

// Ghost house pieces are floor with a wall strip about 10 pixels wide along the named sides.
TEST_P(TileSheet, GhostHousePiecesAreFloorWithStripsAlongTheirSides) {
    for (const TileTraits& piece : kTileAlphabet) {
        if (piece.piece != Piece::House) continue;
        SCOPED_TRACE(piece.letter);
        auto isFloor = [&](int x, int y) { return at(piece.cell, x, y) == floor(); };
        const bool top = !contains(piece.joins, kUp);
        EXPECT_TRUE(isFloor(15, 15));
        EXPECT_EQ(!isFloor(15, 4), top);
        EXPECT_EQ(!isFloor(15, 25), !contains(piece.joins, kDown));
        EXPECT_EQ(!isFloor(4, 15), !contains(piece.joins, kLeft));
        EXPECT_EQ(!isFloor(25, 15), !contains(piece.joins, kRight));
        EXPECT_EQ(isFloor(15, 12), true);
        EXPECT_EQ(isFloor(15, 7), !top);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, TileSheet, ::testing::Range(0, kTileSheetCount));

// Each level has its own look.
TEST(TileSheets, NoTwoLevelsShareAWallOrFloor) {
    for (int a = 0; a < kTileSheetCount; ++a) {
        const QImage first = loadBitmap(tileSheetPictureId(a));
        for (int b = a + 1; b < kTileSheetCount; ++b) {
            const QImage second = loadBitmap(tileSheetPictureId(b));
            EXPECT_NE(first.copy(kInside.x, kInside.y, kCellPx, kCellPx),
                      second.copy(kInside.x, kInside.y, kCellPx, kCellPx))
                << a << " and " << b;
        }
    }
}

}  // namespace
}  // namespace knuspolin
