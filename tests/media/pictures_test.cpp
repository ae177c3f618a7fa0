// The embedded pictures: every id at its size, sprite pairs that draw cleanly, and sheets whose
// rows and columns mean what the game reads them as.
#include "media/picture_catalogue.h"
#include "tests/media/media_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <cmath>
#include <vector>

namespace knuspolin {
namespace {

using test::isTransparent;
using test::loadBitmap;
using test::rgbAt;

struct ExpectedSize {
    std::vector<int> ids;
    int width;
    int height;
};

// The picture table of the game, written out again here so that a slip in the catalogue shows.
const std::vector<ExpectedSize>& expectedSizes() {
    static const std::vector<ExpectedSize> sizes = {
        {{226, 227, 291, 290, 308, 307, 324, 325}, 300, 120},
        {{303, 302}, 30, 450},
        {{349, 350, 295, 293}, 300, 30},
        {{310, 309}, 30, 30},
        {{318, 317}, 900, 450},
        {{237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249,
          250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262},
         120,
         180},
        {{360, 361}, 327, 77},
        {{288}, 540, 344},
        {{298}, 43, 24},
        {{297}, 54, 33},
        {{299}, 45, 25},
        {{300}, 52, 32},
        {{191}, 64, 64},
    };
    return sizes;
}

TEST(Pictures, EveryPictureIsEmbeddedAtItsSize) {
    for (const ExpectedSize& group : expectedSizes()) {
        for (int id : group.ids) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(QFile::exists(test::bitmapPath(id)));
            const QImage image(test::bitmapPath(id));
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), group.width);
            EXPECT_EQ(image.height(), group.height);
            const PictureInfo* info = findPicture(id);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->widthPx, group.width);
            EXPECT_EQ(info->heightPx, group.height);
        }
    }
}

struct Pair {
    int paintId;
    int maskId;
};

constexpr std::array<Pair, 10> kPairs = {{{226, 227},
                                          {291, 290},
                                          {303, 302},
                                          {308, 307},
                                          {324, 325},
                                          {349, 350},
                                          {295, 293},
                                          {310, 309},
                                          {318, 317},
                                          {360, 361}}};

// Drawing ORs the paint image in and then ANDs the mask: that replaces the destination exactly
// where both images agree, and leaves it alone where paint is black and mask white. Any other
// combination would tint the background.
TEST(Pictures, SpritePairsAgreeOnEveryPixel) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.paintId);
        const QImage paint = loadBitmap(pair.paintId);
        const QImage mask = loadBitmap(pair.maskId);
        ASSERT_EQ(paint.size(), mask.size());
        int figurePixels = 0;
        int badPixels = 0;
        for (int y = 0; y < paint.height(); ++y) {
            for (int x = 0; x < paint.width(); ++x) {
                if (isTransparent(paint, mask, x, y)) {
                    continue;
                }
                ++figurePixels;
                if (rgbAt(paint, x, y) != rgbAt(mask, x, y)) {
                    ++badPixels;
                }
            }
        }
        EXPECT_EQ(badPixels, 0);
        EXPECT_GT(figurePixels, 0);
        EXPECT_EQ(findPicture(pair.paintId)->partnerId, pair.maskId);
        EXPECT_EQ(findPicture(pair.maskId)->role, PictureRole::Mask);
    }
}

int figurePixelsInCell(const QImage& paint, const QImage& mask, int cellX, int cellY) {
    int count = 0;
    for (int y = cellY; y < cellY + kCellPx; ++y) {
        for (int x = cellX; x < cellX + kCellPx; ++x) {
            count += isTransparent(paint, mask, x, y) ? 0 : 1;
        }
    }
    return count;
}

TEST(Pictures, EveryCellOfTheActorSheetsHoldsAFigure) {
    for (const Pair& pair : {kPairs[0], kPairs[1], kPairs[3], kPairs[4], kPairs[5], kPairs[6]}) {
        SCOPED_TRACE(pair.paintId);
        const QImage paint = loadBitmap(pair.paintId);
        const QImage mask = loadBitmap(pair.maskId);
        for (int cellY = 0; cellY < paint.height(); cellY += kCellPx) {
            for (int cellX = 0; cellX < paint.width(); cellX += kCellPx) {
                EXPECT_GT(figurePixelsInCell(paint, mask, cellX, cellY), 150) << cellX << "," << cellY;
            }
        }
    }
}

// Row = heading (left, right, up, down), column = mouth frame: closed in column 0, wide open in
// column 5. A point inside the figure on the heading's axis is covered while the mouth is shut
// and open sky while it gapes.
TEST(Pictures, PlayerRowsOpenTheMouthTowardsTheirHeading) {
    struct Sheet {
        Pair pair;
        int centre;
    };
    for (const Sheet& sheet : {Sheet{{226, 227}, 15}, Sheet{{291, 290}, 14}}) {
        SCOPED_TRACE(sheet.pair.paintId);
        const QImage paint = loadBitmap(sheet.pair.paintId);
        const QImage mask = loadBitmap(sheet.pair.maskId);
        const int c = sheet.centre;
        const std::array<std::array<int, 2>, 4> onAxis = {{{c - 9, c}, {c + 9, c}, {c, c - 9}, {c, c + 9}}};
        for (int heading = 0; heading < 4; ++heading) {
            SCOPED_TRACE(heading);
            const int y0 = heading * kCellPx;
            const auto [ax, ay] = onAxis[heading];
            EXPECT_FALSE(isTransparent(paint, mask, ax, y0 + ay));
            EXPECT_TRUE(isTransparent(paint, mask, 5 * kCellPx + ax, y0 + ay));
            // The opposite side of the head stays whole in every frame.
            const auto [bx, by] = onAxis[heading ^ 1];
            EXPECT_FALSE(isTransparent(paint, mask, 5 * kCellPx + bx, y0 + by));
        }
    }
}

struct MeanColour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

MeanColour meanFigureColour(const QImage& paint, const QImage& mask, int cellX, int cellY) {
    MeanColour mean;
    int count = 0;
    for (int y = cellY; y < cellY + kCellPx; ++y) {
        for (int x = cellX; x < cellX + kCellPx; ++x) {
            if (!isTransparent(paint, mask, x, y)) {
                const QRgb rgb = rgbAt(paint, x, y);
                mean.red += qRed(rgb);
                mean.green += qGreen(rgb);
                mean.blue += qBlue(rgb);
                ++count;
            }
        }
    }
    if (count > 0) {
        mean.red /= count;
        mean.green /= count;
        mean.blue /= count;
    }
    return mean;
}

// Ghost i is drawn from row i mod 4: blue, red, green, yellow.
TEST(Pictures, GhostRowsAreBlueRedGreenYellow) {
    {
        const QImage paint = loadBitmap(kGhostPaintId);
        const QImage mask = loadBitmap(kGhostMaskId);
        for (int frame = 0; frame < kSheetColumns; frame += 3) {
            const int x = frame * kCellPx;
            // The row's own colour dominates, by a ratio rather than a margin, so that the
            // shading of the body does not count.
            const MeanColour blue = meanFigureColour(paint, mask, x, 0);
            EXPECT_GT(blue.blue, 1.4 * blue.red);
            EXPECT_GT(blue.blue, 1.2 * blue.green);
            const MeanColour red = meanFigureColour(paint, mask, x, 30);
            EXPECT_GT(red.red, 1.6 * red.green);
            EXPECT_GT(red.red, 1.6 * red.blue);
            const MeanColour green = meanFigureColour(paint, mask, x, 60);
            EXPECT_GT(green.green, 1.4 * green.red);
            EXPECT_GT(green.green, 1.2 * green.blue);
            const MeanColour yellow = meanFigureColour(paint, mask, x, 90);
            EXPECT_GT(yellow.red, 1.6 * yellow.blue);
            EXPECT_GT(yellow.green, 1.4 * yellow.blue);
        }
    }
}

double distance(const MeanColour& a, const MeanColour& b) {
    return std::hypot(a.red - b.red, a.green - b.green, a.blue - b.blue);
}

double brightness(const MeanColour& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

// Frightened, every ghost wears the same colour, one that no ghost has otherwise. It is lighter
// than the blue, red and green ghosts, so that it shows at a glance also to a player who cannot
// tell colours apart; the yellow ghost is as light, but of another hue.
TEST(Pictures, FrightenedGhostsShareOneColourUnlikeAnyGhost) {
    const QImage normalPaint = loadBitmap(kGhostPaintId);
    const QImage normalMask = loadBitmap(kGhostMaskId);
    const QImage frightenedPaint = loadBitmap(kFrightenedGhostPaintId);
    const QImage frightenedMask = loadBitmap(kFrightenedGhostMaskId);
    for (int frame = 0; frame < kSheetColumns; ++frame) {
        SCOPED_TRACE(frame);
        const int x = frame * kCellPx;
        const MeanColour first = meanFigureColour(frightenedPaint, frightenedMask, x, 0);
        for (int row = 0; row < kSheetRows; ++row) {
            SCOPED_TRACE(row);
            const MeanColour frightened = meanFigureColour(frightenedPaint, frightenedMask, x, row * kCellPx);
            EXPECT_LT(distance(frightened, first), 8.0);
            for (int colour = 0; colour < kSheetRows; ++colour) {
                const MeanColour normal = meanFigureColour(normalPaint, normalMask, x, colour * kCellPx);
                EXPECT_GT(distance(frightened, normal), 90.0) << colour;
                if (colour != 3) {
                    EXPECT_GT(brightness(frightened), brightness(normal) + 40.0) << colour;
                }
            }
        }
    }
}

// The large pill turns: ten different frames, and the big pill covers more than the normal one.
TEST(Pictures, LargePillStripsAnimateAndComeInTwoSizes) {
    const QImage normal = loadBitmap(kLargePillPaintId);
    const QImage big = loadBitmap(kBigLargePillPaintId);
    for (int frame = 1; frame < kSheetColumns; ++frame) {
        EXPECT_NE(normal.copy(0, 0, kCellPx, kCellPx), normal.copy(frame * kCellPx, 0, kCellPx, kCellPx)) << frame;
    }
    const int normalPixels = figurePixelsInCell(normal, loadBitmap(kLargePillMaskId), 0, 0);
    const int bigPixels = figurePixelsInCell(big, loadBitmap(kBigLargePillMaskId), 0, 0);
    EXPECT_GT(bigPixels, normalPixels * 3 / 2);
    // A pill centred in its tile.
    EXPECT_FALSE(isTransparent(normal, loadBitmap(kLargePillMaskId), 15, 15));
    EXPECT_TRUE(isTransparent(normal, loadBitmap(kLargePillMaskId), 1, 1));
}

TEST(Pictures, LifeIconIsARedFigure) {
    const MeanColour mean = meanFigureColour(loadBitmap(kLifeIconPaintId), loadBitmap(kLifeIconMaskId), 0, 0);
    EXPECT_GT(mean.red, mean.green + 80);
    EXPECT_GT(mean.red, mean.blue + 80);
}

// Only the top part of the boost bar is drawn, growing to the full 450 rows, so the bar has to
// reach from the top edge to the bottom one.
TEST(Pictures, BoostBarRunsTheWholeHeight) {
    const QImage paint = loadBitmap(kBoostBarPaintId);
    const QImage mask = loadBitmap(kBoostBarMaskId);
    for (int y : {4, 225, 445}) {
        EXPECT_FALSE(isTransparent(paint, mask, 15, y)) << y;
    }
}

TEST(Pictures, GameOverPictureLeavesThePlayfieldVisibleAroundIt) {
    const QImage paint = loadBitmap(kGameOverPaintId);
    const QImage mask = loadBitmap(kGameOverMaskId);
    // The HUD row and the corners show through; the middle carries the lettering.
    EXPECT_TRUE(isTransparent(paint, mask, 450, 10));
    EXPECT_TRUE(isTransparent(paint, mask, 5, 445));
    int covered = 0;
    for (int x = 100; x < 800; ++x) {
        covered += isTransparent(paint, mask, x, 200) ? 0 : 1;
    }
    EXPECT_GT(covered, 200);
}

// The picture is laid over the maze as one piece: its covered pixels form a single connected
// shape, with no dot or fleck of its own that could be taken for a pill of the level below.
TEST(Pictures, GameOverPictureIsOneShape) {
    const QImage paint = loadBitmap(kGameOverPaintId);
    const QImage mask = loadBitmap(kGameOverMaskId);
    const int width = paint.width();
    std::vector<int> shape(static_cast<std::size_t>(width * paint.height()), -1);
    int shapes = 0;
    for (int start = 0; start < width * paint.height(); ++start) {
        if (shape[start] != -1 || isTransparent(paint, mask, start % width, start / width)) continue;
        std::vector<int> open = {start};
        shape[start] = shapes;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % width;
            const int y = at / width;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= paint.height()) continue;
                const int next = ny * width + nx;
                if (shape[next] == -1 && !isTransparent(paint, mask, nx, ny)) {
                    shape[next] = shapes;
                    open.push_back(next);
                }
            }
        }
        ++shapes;
    }
    EXPECT_EQ(shapes, 1);
}

TEST(Pictures, WindowIconHasATransparentCorner) {
    const QImage icon(test::bitmapPath(kWindowIconId));
    ASSERT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(32, 20)), 255);
}

}  // namespace
}  // namespace knuspolin
