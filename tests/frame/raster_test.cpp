// The block transfers the game draws with, checked pixel by pixel against the
// rules they stand for.
#include "platform/sprite_pair.h"
#include "tests/frame/surface_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace knuspolin {
namespace {

using testing::noiseSurface;
using testing::solidSurface;

// The per-pixel model both reference routines share. It combines whole words, and whatever it
// leaves in the top byte is covered by setPixel, which forces that byte to 0xFF.
std::uint32_t apply(RasterOp op, std::uint32_t dest, std::uint32_t src) {
    switch (op) {
        case RasterOp::Copy: return src;
        case RasterOp::Or: return dest | src;
        case RasterOp::And: return dest & src;
    }
    // The switch has no default, so a compiler that checks enum switches can point at a newly
    // added op. This return only serves a value outside the three cases.
    return src;
}

const char* opName(RasterOp op) {
    switch (op) {
        case RasterOp::Copy: return "copy";
        case RasterOp::Or: return "or";
        case RasterOp::And: return "and";
    }
    return "";
}

// The random tests pick from this table with i % 3, so the modulus there has to follow any change
// in its length.
constexpr RasterOp kOps[] = {RasterOp::Copy, RasterOp::Or, RasterOp::And};

// Noise of a random size up to maxW x maxH; the width is drawn first.
Surface randomNoise(std::mt19937& rng, int maxW, int maxH) {
    // The leading 1 keeps the remainder from giving an empty surface: with maxW = 37 the width
    // runs from 1 to 37. The cast makes the division unsigned, as the generator's output is.
    const int w = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxW));
    const int h = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxH));
    return noiseSurface(w, h, rng);
}

// Writes through row() and sets the top byte itself, because expectSame demands 0xFF there in
// every pixel it compares.
void setPixel(Surface& s, int x, int y, std::uint32_t rgb) { s.row(y)[x] = 0xFF000000u | rgb; }

// Takes long long so that the source positions referenceStretch works out in that type can be
// tested before they are narrowed to int.
bool inside(const Surface& s, long long x, long long y) { return x >= 0 && y >= 0 && x < s.width() && y < s.height(); }

// The rule: every pixel of the block whose destination and source both lie
// inside their surfaces is combined; nothing else changes.
Surface referenceBlit(const Surface& dest, RasterOp op, int dx, int dy, int w, int h, const Surface& src, int sx,
                      int sy) {
    // A deep copy. Reads below go to dest and src and writes to out, so the result does not depend
    // on the order of the loops, even when dest and src are the same surface. With w or h at zero
    // or below no loop body runs and the copy comes back unchanged.
    Surface out(dest.image().copy());
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (inside(dest, dx + i, dy + j) && inside(src, sx + i, sy + j)) {
                setPixel(out, dx + i, dy + j, apply(op, dest.pixel(dx + i, dy + j), src.pixel(sx + i, sy + j)));
            }
        }
    }
    return out;
}

// Destination column c of the stretched rectangle shows source column
// src.x + (2c + 1) * src.w / (2 * dest.w); rows likewise.
Surface referenceStretch(const Surface& dest, RasterOp op, Rect to, const Surface& src, Rect from) {
    // As in referenceBlit, the destination is read from the untouched original while the result
    // grows in a separate copy.
    Surface out(dest.image().copy());
    // The source sizes need this check most: with from.w = 0 each column would sample from.x, and
    // a negative width would walk to the left. An empty or negative rectangle on either side has
    // to leave the destination as it was.
    if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) return out;
    for (int r = 0; r < to.h; ++r) {
        for (int c = 0; c < to.w; ++c) {
            // The 2LL factors carry the products out in 64 bits. The fraction is never negative
            // here, so the division rounds down, and from.x is added afterwards so that a negative
            // start does not change the rounding. Squeezing 30 columns into 1 gives 1 * 30 / 2 =
            // 15, the middle one.
            const long long sx = from.x + (2LL * c + 1) * from.w / (2LL * to.w);
            const long long sy = from.y + (2LL * r + 1) * from.h / (2LL * to.h);
            if (inside(dest, to.x + c, to.y + r) && inside(src, sx, sy)) {
                // The narrowing casts lose nothing, since inside() has just confirmed that sx and
                // sy lie within the source.
                setPixel(
                    out, to.x + c, to.y + r,
                    apply(op, dest.pixel(to.x + c, to.y + r), src.pixel(static_cast<int>(sx), static_cast<int>(sy))));
            }
        }
    }
    return out;
}

// An ASSERT leaves only this function, so the first wrong pixel ends the comparison but the
// calling test goes on with its next case. The size check comes first because the loops read both
// surfaces by the bounds of actual.
void expectSame(const Surface& actual, const Surface& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at (" << x << ", " << y << ")";
            ASSERT_EQ(actual.image().pixel(x, y) >> 24, 0xFFu) << "stays opaque at (" << x << ", " << y << ")";
        }
    }
}

TEST(RasterOps, CombineTheColourBitsExactly) {
    struct Case {
        RasterOp op;
        std::uint32_t dest, src, expected;
    };
    // Worked by bytes, 0x12 | 0x0F = 0x1F and 0x12 & 0x0F = 0x02. Or with black and And with white
    // leave the destination alone, which is what lets the background pixels of a sprite pair show
    // through.
    const Case cases[] = {
        {RasterOp::Copy, 0x123456, 0xF0E0D0, 0xF0E0D0}, {RasterOp::Or, 0x123456, 0x0F0F0F, 0x1F3F5F},
        {RasterOp::Or, 0x000000, 0xFFFFFF, 0xFFFFFF},   {RasterOp::Or, 0xABCDEF, 0x000000, 0xABCDEF},
        {RasterOp::And, 0x123456, 0x0F0F0F, 0x020406},  {RasterOp::And, 0xABCDEF, 0xFFFFFF, 0xABCDEF},
        {RasterOp::And, 0xABCDEF, 0x000000, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(opName(c.op));
        // Seven wide, so that both the four-pixel steps and the rest are used.
        Surface dest = solidSurface(7, 3, c.dest);
        dest.blit(c.op, 0, 0, 7, 3, solidSurface(7, 3, c.src), 0, 0);
        expectSame(dest, solidSurface(7, 3, c.expected));
    }
}

TEST(RasterOps, TransfersAreClippedAtEveryEdgeOfBothSurfaces) {
    struct Case {
        const char* what;
        int dx, dy, w, h, sx, sy;
    };
    // Destination 10 x 8, source 6 x 5.
    const Case cases[] = {
        {"inside both", 2, 1, 4, 3, 1, 1},
        {"off the destination's left edge", -3, 2, 6, 3, 0, 0},
        {"off its right edge", 7, 2, 6, 3, 0, 0},
        {"off its top edge", 2, -2, 4, 5, 0, 0},
        {"off its bottom edge", 2, 6, 4, 5, 0, 0},
        {"from before the source's left edge", 3, 2, 5, 3, -2, 1},
        {"past its right edge", 3, 2, 5, 3, 4, 1},
        {"from above its top edge", 3, 2, 3, 4, 1, -3},
        {"past its bottom edge", 3, 2, 3, 4, 1, 3},
        {"larger than both", -4, -4, 40, 40, -2, -1},
        {"wholly outside the destination", 12, 0, 3, 3, 0, 0},
        {"wholly outside the source", 0, 0, 3, 3, 6, 0},
        {"empty", 2, 2, 0, 3, 0, 0},
        {"negative size", 2, 2, -3, -3, 0, 0},
    };
    // Each test seeds its own generator with a fixed number, so its data does not depend on which
    // other tests ran before it.
    std::mt19937 rng(1);
    const Surface source = noiseSurface(6, 5, rng);
    // For the left edge case, dx = -3 and w = 6 leave destination columns 0 to 2, filled from
    // source columns 3 to 5. In "larger than both" only offsets 4 to 7 across and 4 to 5 down lie
    // in both surfaces, so a 4 x 2 block changes at the top left corner.
    for (const Case& c : cases) {
        for (RasterOp op : kOps) {
            SCOPED_TRACE(std::string(c.what) + ", " + opName(op));
            const Surface before = noiseSurface(10, 8, rng);
            // The explicit copy() detaches the pixels, so drawing on dest cannot alter the surface
            // the reference is computed from.
            Surface dest(before.image().copy());
            dest.blit(op, c.dx, c.dy, c.w, c.h, source, c.sx, c.sy);
            expectSame(dest, referenceBlit(before, op, c.dx, c.dy, c.w, c.h, source, c.sx, c.sy));
        }
    }
}

TEST(RasterOps, RandomTransfersFollowThePixelRule) {
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> pos(-12, 40);
    // Starts below zero so that empty and negative sizes turn up too. Positions reach from 12
    // before the edge to 40, about the largest surface size, so clipping on either side is common.
    std::uniform_int_distribution<int> len(-2, 45);
    for (int i = 0; i < 400; ++i) {
        const Surface source = randomNoise(rng, 37, 23);
        const Surface before = randomNoise(rng, 41, 29);
        const RasterOp op = kOps[i % 3];
        // Declarators are initialised from left to right, so these draws come in a fixed order.
        // Passed straight in as call arguments, their order would be up to the compiler.
        const int dx = pos(rng), dy = pos(rng), w = len(rng), h = len(rng), sx = pos(rng), sy = pos(rng);
        SCOPED_TRACE(::testing::Message() << opName(op) << " " << w << "x" << h << " from (" << sx << ", " << sy
                                          << ") to (" << dx << ", " << dy << ")");
        Surface dest(before.image().copy());
        dest.blit(op, dx, dy, w, h, source, sx, sy);
        expectSame(dest, referenceBlit(before, op, dx, dy, w, h, source, sx, sy));
    }
}

TEST(RasterOps, TransferWithinOneSurfaceReadsEverySourcePixelBeforeOverwritingIt) {
    struct Shift {
        int dx, dy;
    };
    // The shifts cover both directions on each axis and both diagonals. The 9 x 6 block starts at
    // (4, 4) in a 16 x 12 surface, so the largest shifts end exactly at column 16 and row 12 and
    // the smallest start at 1: overlap is tested without any clipping.
    const Shift shifts[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {2, 2}, {-1, -3}, {1, 0}};
    std::mt19937 rng(3);
    for (const Shift& s : shifts) {
        for (RasterOp op : kOps) {
            SCOPED_TRACE(::testing::Message() << opName(op) << " by (" << s.dx << ", " << s.dy << ")");
            Surface surface = noiseSurface(16, 12, rng);
            // The expected result must come from this snapshot, used below as both destination and
            // source. Reading from surface after the transfer would compare it with pixels already
            // overwritten.
            const Surface before(surface.image().copy());
            surface.blit(op, 4 + s.dx, 4 + s.dy, 9, 6, surface, 4, 4);
            expectSame(surface, referenceBlit(before, op, 4 + s.dx, 4 + s.dy, 9, 6, before, 4, 4));
        }
    }
}

TEST(Stretch, SamplesTheSourceAtTheCentreOfEachDestinationPixel) {
    struct Case {
        int srcLength, destLength;
        std::vector<int> sampled;  // source position shown by each destination position
    };
    // For 3 to 5 the positions are 3/10, 9/10, 15/10, 21/10 and 27/10, rounded down to 0, 0, 1, 2,
    // 2. For 4 to 2 they are 4/4 and 12/4, which gives 1 and 3 rather than 0 and 2.
    const Case cases[] = {
        {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {4, 2, {1, 3}},
        {3, 5, {0, 0, 1, 2, 2}},
        {5, 3, {0, 2, 4}},
        {30, 1, {15}},
        {1, 4, {0, 0, 0, 0}},
    };
    std::mt19937 rng(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.srcLength << " to " << c.destLength);
        const Surface row = noiseSurface(c.srcLength, 1, rng);
        Surface across(c.destLength, 1);
        across.stretchBlit(RasterOp::Copy, Rect{0, 0, c.destLength, 1}, row, Rect{0, 0, c.srcLength, 1});
        // A quarter turn puts the left end of the row at the top, so column pixel i equals row
        // pixel i and one list of sampled positions serves both axes.
        const Surface column(row.image().transformed(QTransform().rotate(90)));
        Surface down(1, c.destLength);
        down.stretchBlit(RasterOp::Copy, Rect{0, 0, 1, c.destLength}, column, Rect{0, 0, 1, c.srcLength});
        for (int i = 0; i < c.destLength; ++i) {
            EXPECT_EQ(across.pixel(i, 0), row.pixel(c.sampled[i], 0)) << "column " << i;
            EXPECT_EQ(down.pixel(0, i), column.pixel(0, c.sampled[i])) << "row " << i;
        }
    }
}

TEST(Stretch, RandomStretchesFollowThePixelRuleAndClip) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pos(-20, 50);
    std::uniform_int_distribution<int> len(-1, 70);
    for (int i = 0; i < 300; ++i) {
        const Surface source = randomNoise(rng, 40, 30);
        const Surface before = randomNoise(rng, 60, 40);
        const RasterOp op = kOps[i % 3];
        const Rect to{pos(rng), pos(rng), len(rng), len(rng)};
        // Halving keeps the source rectangle at most 35 long, near the size of the source. It
        // truncates towards zero, so lengths of -1, 0 and 1 all become 0 and exercise the empty
        // source; only the destination rectangle can have a negative size.
        const Rect from{pos(rng) / 2, pos(rng) / 2, len(rng) / 2, len(rng) / 2};
        SCOPED_TRACE(::testing::Message()
                     << opName(op) << " " << from.w << "x" << from.h << " at (" << from.x << ", " << from.y << ") onto "
                     << to.w << "x" << to.h << " at (" << to.x << ", " << to.y << ")");
        Surface dest(before.image().copy());
        dest.stretchBlit(op, to, source, from);
        expectSame(dest, referenceStretch(before, op, to, source, from));
    }
}

// A sheet of 3 x 3 cells: the cell at (30, 30) holds the figure, the others
// hold another colour, so a draw from the wrong cell shows.
struct Sheet {
    static constexpr std::uint32_t kTop = 0xE01010;
    static constexpr std::uint32_t kBottom = 0x10E010;
    static constexpr std::uint32_t kOther = 0x1010E0;
    // The other colour stands in paint and mask alike, so those cells are opaque too. A draw that
    // strays into one leaves kOther itself on the background, which drawnArea looks for.
    SpritePair pair{solidSurface(90, 90, kOther), solidSurface(90, 90, kOther)};
    Sheet() {
        // The figure covers its whole cell: red in the upper half, green below.
        for (int y = 30; y < 60; ++y) {
            for (int x = 30; x < 60; ++x) {
                const std::uint32_t ink = y < 45 ? kTop : kBottom;
                setPixel(pair.paint, x, y, ink);
                setPixel(pair.mask, x, y, ink);
            }
        }
    }
};

TEST(SpritePair, FigureReplacesTheBackgroundElsewhereItIsLeftAndBlackInBothStaysBlack) {
    std::mt19937 rng(6);
    // Columns: figure pixels (paint = mask = colour), background (black paint,
    // white mask), black in both.
    SpritePair pair{Surface(3, 4), Surface(3, 4)};
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    for (int y = 0; y < 4; ++y) {
        // Equal paint and mask give the ink over any background, whichever of And and Or comes
        // first. Ink 0x0F0F0F over 0x123456: And leaves 0x020406, and Or with the ink makes
        // 0x0F0F0F.
        const std::uint32_t ink = colour(rng);
        setPixel(pair.paint, 0, y, ink);
        setPixel(pair.mask, 0, y, ink);
        setPixel(pair.paint, 1, y, 0x000000);
        setPixel(pair.mask, 1, y, 0xFFFFFF);
        setPixel(pair.paint, 2, y, 0x000000);
        setPixel(pair.mask, 2, y, 0x000000);
    }
    for (int trial = 0; trial < 20; ++trial) {
        const Surface background = noiseSurface(5, 6, rng);
        Surface dest(background.image().copy());
        // The 3 x 4 block at (1, 1) leaves a border one pixel wide in the 5 x 6 surface; the two
        // corner checks below look at that border.
        pair.draw(dest, 1, 1, 3, 4, 0, 0);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(dest.pixel(1, 1 + y), pair.paint.pixel(0, y));
            EXPECT_EQ(dest.pixel(2, 1 + y), background.pixel(2, 1 + y));
            EXPECT_EQ(dest.pixel(3, 1 + y), 0x000000u);
        }
        EXPECT_EQ(dest.pixel(0, 0), background.pixel(0, 0));
        EXPECT_EQ(dest.pixel(4, 5), background.pixel(4, 5));
    }
}

// The box of the pixels that changed, and whether any came from a wrong cell.
struct Drawn {
    Rect box;
    bool foreignInk = false;
};

Drawn drawnArea(const Surface& before, const Surface& after) {
    // The bounds start inside out, so the first changed pixel sets all four, and x1 still at -1
    // afterwards means that nothing changed.
    int x0 = after.width(), y0 = after.height(), x1 = -1, y1 = -1;
    Drawn d;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            // A drawn pixel that happens to match the background counts as unchanged. The callers
            // therefore draw on noise, where a whole edge of the figure is most unlikely to vanish
            // this way.
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            if (after.pixel(x, y) == Sheet::kOther) d.foreignInk = true;
        }
    }
    // The upper bounds are the last changed pixels, hence the + 1: columns 457 to 472 make a width
    // of 16.
    if (x1 >= 0) d.box = Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return d;
}

// Squeezing keeps the width and the bottom edge at 90, so the top is 90 - size: 62 for 28, 75 for
// 15. Centring shrinks both sides and moves the corner by (30 - size) / 2 rounded down: 7 for 16,
// 12 for 5.
TEST(SpritePair, ScaledFormsShrinkTowardsTheBottomEdgeOrTheCentre) {
    struct Case {
        const char* form;
        int size;
        Rect expected;
    };
    // Squeezed at the actor's position (100, 60); centred in the place (450, 0).
    const Case cases[] = {
        {"squeezed", 30, {100, 60, 30, 30}},
        {"squeezed", 28, {100, 62, 30, 28}},
        {"squeezed", 15, {100, 75, 30, 15}},
        {"squeezed", 2, {100, 88, 30, 2}},
        {"squeezed", 0, {}},
        {"centred", 30, {450, 0, 30, 30}},
        {"centred", 16, {457, 7, 16, 16}},
        {"centred", 5, {462, 12, 5, 5}},
        {"centred", 2, {464, 14, 2, 2}},
        {"centred", 0, {}},
    };
    const Sheet sheet;
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.form << " " << c.size);
        const Surface before = noiseSurface(900, 450, rng);
        Surface dest(before.image().copy());
        const bool squeezed = std::string(c.form) == "squeezed";
        if (squeezed) {
            sheet.pair.drawSqueezed(dest, 100, 60, c.size, 30, 30);
        } else {
            sheet.pair.drawCentred(dest, 450, 0, c.size, 30, 30);
        }
        const Drawn drawn = drawnArea(before, dest);
        EXPECT_EQ(drawn.box, c.expected);
        EXPECT_FALSE(drawn.foreignInk);
        // Size 0 draws nothing, so there is no strip whose first and last rows could be read.
        // Column 110 lies within the strip's columns 100 to 129.
        if (squeezed && c.size > 0) {
            // The whole cell is squeezed into the strip: its upper half on top.
            EXPECT_EQ(dest.pixel(110, c.expected.y), Sheet::kTop);
            EXPECT_EQ(dest.pixel(110, c.expected.y + c.size - 1), Sheet::kBottom);
        }
    }
}

// Tiles are numbered row by row, 30 pixels square. Where a tile runs past the right or bottom
// edge, QImage::copy pads it with zero pixels, so partial tiles also compare at the full size.
QImage tileContent(const Surface& s, int index) {
    const int tc = index % s.tileColumns(), tr = index / s.tileColumns();
    return s.image().copy(tc * 30, tr * 30, 30, 30);
}

// Only one direction is required: the same identity must mean the same pixels, while equal pixels
// may carry different identities. The map lives through the whole run, so an identity used again
// later for other pixels is caught as well.
TEST(TileIdentities, EqualIdentitiesAlwaysStandForEqualPixels) {
    std::mt19937 rng(8);
    // Sizes with whole and partial edge tiles.
    std::vector<Surface> surfaces;
    // At 95 x 65 the last column and row of tiles are 5 pixels wide and high. These three are the
    // only surfaces of equal size, so cases 8 to 10 take effect only between them.
    surfaces.push_back(noiseSurface(95, 65, rng));
    surfaces.push_back(noiseSurface(95, 65, rng));
    surfaces.push_back(noiseSurface(95, 65, rng));
    surfaces.push_back(noiseSurface(150, 90, rng));
    surfaces.push_back(noiseSurface(120, 61, rng));
    const SpritePair pair{noiseSurface(40, 40, rng), noiseSurface(40, 40, rng)};
    std::map<std::uint64_t, QImage> seen;
    std::uniform_int_distribution<int> pos(-35, 130), len(1, 100);
    for (int step = 0; step < 3000; ++step) {
        // dest and source may turn out to be the same surface, so the blits and stretches below
        // also run within one surface. The whole-surface cases exclude that themselves.
        Surface& dest = surfaces[rng() % surfaces.size()];
        const Surface& source = surfaces[rng() % surfaces.size()];
        const int kind = static_cast<int>(rng() % 11);
        const int sx = pos(rng), sy = pos(rng);
        switch (kind) {
            case 0:  // tile-aligned copies hand on identities
                // The destination differs from the source position by -60 to 60 in steps of 30, so
                // whole source tiles inside the block land on whole destination tiles. The cast to
                // int comes before the - 2, which would otherwise wrap around in unsigned
                // arithmetic.
                dest.blit(RasterOp::Copy, sx + 30 * (static_cast<int>(rng() % 5) - 2),
                          sy + 30 * (static_cast<int>(rng() % 5) - 2), len(rng), len(rng), source, sx, sy);
                break;
            case 1: dest.blit(RasterOp::Copy, pos(rng), pos(rng), len(rng), len(rng), source, sx, sy); break;
            case 2:
                dest.blit(rng() % 2 ? RasterOp::Or : RasterOp::And, pos(rng), pos(rng), len(rng), len(rng), source, sx,
                          sy);
                break;
            case 3:
                // The remainder gives sizes from 0 to 39, so some draws are empty, and with a
                // start of up to 9 some run past the right edge of the 40 pixel wide pair.
                pair.draw(dest, pos(rng), pos(rng), len(rng) % 40, len(rng) % 40, static_cast<int>(rng() % 10), 0);
                break;
            case 4:
                dest.stretchBlit(RasterOp::Copy, Rect{pos(rng), pos(rng), len(rng), len(rng)}, source,
                                 Rect{sx, sy, len(rng), len(rng)});
                break;
            // With just four colours, separate fills often produce tiles of equal pixels.
            case 5: dest.fill(rng() % 4); break;
            // Xor with a nonzero value is sure to change the pixel and leaves the top byte alone.
            // A tile that kept its identity through this direct write would fail the check at the
            // end of the step.
            case 6: dest.row(static_cast<int>(rng() % dest.height()))[rng() % dest.width()] ^= 0x000101; break;
            case 7:
                dest.image().setPixel(static_cast<int>(rng() % dest.width()), static_cast<int>(rng() % dest.height()),
                                      0xFF00FF00u);
                break;
            case 8:
                if (&dest != &source && dest.size() == source.size()) dest = source;
                break;
            case 9:  // the whole of an equal surface copies only the tiles that differ
            case 10:
                if (&dest == &source || dest.size() != source.size()) break;
                if (kind == 9) {
                    dest.blit(RasterOp::Copy, 0, 0, dest.width(), dest.height(), source, 0, 0);
                } else {
                    dest.copyBackground(source);
                }
                // as_const makes this a read through the const surface, so the check itself does
                // not go through the writable access that case 7 draws with.
                ASSERT_EQ(std::as_const(dest).image(), source.image()) << "step " << step;
                break;
        }
        // Every surface is looked at after each step, not just dest, so a change that reaches
        // another surface is noticed too.
        for (const Surface& s : surfaces) {
            for (int i = 0; i < static_cast<int>(s.tileIds().size()); ++i) {
                // emplace keeps the first picture seen for an identity and reports later ones as
                // not added. The stored picture is a deep copy, so later drawing on the surface
                // cannot change it.
                const auto [it, added] = seen.emplace(s.tileIds()[i], tileContent(s, i));
                if (!added) {
                    ASSERT_EQ(it->second, tileContent(s, i)) << "step " << step << ", tile " << i;
                }
            }
        }
    }
}

TEST(TileIdentities, CopyingTheMazeBackgroundHandsOnEveryTileAndASpriteRenewsOnlyItsOwn) {
    std::mt19937 rng(9);
    const Surface maze = noiseSurface(900, 450, rng);
    Surface frame(900, 450);
    frame.blit(RasterOp::Copy, 0, 0, 900, 450, maze, 0, 0);
    // 900 x 450 pixels make 30 x 15 = 450 tiles. The count is asserted before std::equal, which
    // takes its length from the first range alone.
    ASSERT_EQ(frame.tileIds().size(), 450u);
    EXPECT_TRUE(std::equal(frame.tileIds().begin(), frame.tileIds().end(), maze.tileIds().begin()));

    const SpritePair sprite{noiseSurface(30, 30, rng), noiseSurface(30, 30, rng)};
    // The sprite spans x 45 to 74 and y 70 to 99; divided by 30 that is columns 1 to 2 and rows 2
    // to 3.
    sprite.drawCell(frame, 45, 70, 0, 0);  // covers tiles (1, 2), (2, 2), (1, 3) and (2, 3)
    for (int i = 0; i < 450; ++i) {
        const int col = i % 30, row = i / 30;
        const bool touched = (col == 1 || col == 2) && (row == 2 || row == 3);
        // Checks both directions: the four tiles under the sprite must have new identities, and
        // the other 446 must still carry those of the maze.
        EXPECT_EQ(frame.tileIds()[i] != maze.tileIds()[i], touched) << "tile (" << col << ", " << row << ")";
    }
    // Copying the background again must bring back the maze's identities in the four tiles the
    // sprite renewed, so that the frame matches the maze throughout once more.
    frame.blit(RasterOp::Copy, 0, 0, 900, 450, maze, 0, 0);
    EXPECT_TRUE(std::equal(frame.tileIds().begin(), frame.tileIds().end(), maze.tileIds().begin()));
}

}  // namespace
}  // namespace knuspolin
