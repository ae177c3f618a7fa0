// The HUD's red text lies straight on the walls of row 0, with no box behind it. On every built-in
// level it must stand out from them: a luminance contrast of at least 3:1, measured on the level's
// first frame as knuspolin-levels render writes it.
#include "maze/builtin_levels.h"
#include "media/hud_font.h"
#include "tools/levels/level_tool.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace knuspolin {
namespace {

constexpr int kHudRowPx = 30;
// The life icons are red figures of their own, not wall: their stretch of the row is left out.
constexpr int kIconsFromX = 440;
constexpr int kIconsToX = 740;
constexpr int kSurroundPx = 2;

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

using Luminance = std::function<double(QRgb)>;

double relativeLuminance(QRgb rgb) {
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// What a player without green cones sees (the full-strength deuteranopia matrix of Machado,
// Oliveira and Fernandes, 2009, applied in linear light), as a luminance.
double deuteranopeLuminance(QRgb rgb) {
    constexpr std::array<std::array<double, 3>, 3> seen = {{
        {0.367322, 0.860646, -0.227968},
        {0.280085, 0.672501, 0.047413},
        {-0.011820, 0.042940, 0.968881},
    }};
    const std::array<double, 3> in = {linear(qRed(rgb)), linear(qGreen(rgb)), linear(qBlue(rgb))};
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = std::clamp(seen[i][0] * in[0] + seen[i][1] * in[1] + seen[i][2] * in[2], 0.0, 1.0);
    }
    return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct HudContrast {
    int glyphPixels = 0;
    double ratio = 0.0;         // the text against the mean luminance of the wall round it
    double shareAtThree = 0.0;  // the part of those wall pixels that reach 3:1 one by one
};

// Glyphs are the pixels of the HUD row in exactly the text colour; the wall behind them is every
// other pixel within two pixels of a glyph, which is what the eye holds a thin stroke against.
HudContrast measureHud(const QImage& frame, const Luminance& luminance) {
    const auto isGlyph = [&frame](int x, int y) { return (frame.pixel(x, y) & 0xFFFFFF) == kHudTextRgb; };
    std::vector<bool> surround(static_cast<std::size_t>(frame.width() * kHudRowPx), false);
    const auto at = [&frame](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width()) + static_cast<std::size_t>(x);
    };
    HudContrast result;
    for (int y = 0; y < kHudRowPx; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!isGlyph(x, y)) continue;
            ++result.glyphPixels;
            for (int ny = std::max(0, y - kSurroundPx); ny <= std::min(kHudRowPx - 1, y + kSurroundPx); ++ny) {
                for (int nx = std::max(0, x - kSurroundPx); nx <= std::min(frame.width() - 1, x + kSurroundPx); ++nx) {
                    surround[at(nx, ny)] = true;
                }
            }
        }
    }
    const double text = luminance(kHudTextRgb);
    double sum = 0.0;
    int count = 0;
    int atThree = 0;
    for (int y = 0; y < kHudRowPx; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!surround[at(x, y)] || isGlyph(x, y) || (x >= kIconsFromX && x < kIconsToX)) {
                continue;
            }
            const double wall = luminance(frame.pixel(x, y));
            sum += wall;
            ++count;
            atThree += contrast(text, wall) >= 3.0 ? 1 : 0;
        }
    }
    if (count > 0) {
        result.ratio = contrast(text, sum / count);
        result.shareAtThree = static_cast<double>(atThree) / count;
    }
    return result;
}

class HudContrastTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        for (int level = 1; level <= kBuiltinLevelCount; ++level) {
            ASSERT_EQ(runLevelTool({"render", QString::number(level), path(level)}, out, err), 0) << level;
        }
        std::fclose(out);
        std::fclose(err);
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static QString path(int level) { return dir_->filePath(QStringLiteral("level%1.png").arg(level)); }
    static QImage render(int level) { return QImage(path(level)).convertToFormat(QImage::Format_RGB32); }

    static std::unique_ptr<QTemporaryDir> dir_;  // the renders of all levels, made once
};

std::unique_ptr<QTemporaryDir> HudContrastTest::dir_;

TEST_F(HudContrastTest, TextStandsOutFromTheWallsOnEveryLevel) {
    for (int level = 1; level <= kBuiltinLevelCount; ++level) {
        SCOPED_TRACE(level);
        const HudContrast hud = measureHud(render(level), relativeLuminance);
        // "Level n" and "Punkte 0" are there to be measured.
        EXPECT_GT(hud.glyphPixels, 2000);
        EXPECT_GE(hud.ratio, 3.0);
        // Not only on average: nearly every wall pixel round the text keeps 3:1 by itself, so the
        // strokes never cross a stretch of wall as bright or as dark as the red.
        EXPECT_GE(hud.shareAtThree, 0.9);
    }
}

// Red-green colour blindness takes the red out of the text; on the green levels it must still
// read by its brightness alone.
TEST_F(HudContrastTest, TextReadsOnTheGreenLevelsWithoutRedGreenVision) {
    for (int level : {5, 11}) {
        SCOPED_TRACE(level);
        EXPECT_GE(measureHud(render(level), deuteranopeLuminance).ratio, 3.0);
    }
}

// The measure itself: red strokes on a plain wall, and on a wall of the same luminance as the red.
TEST(HudContrastMeasure, TellsALegibleWallFromOneThatSwallowsTheText) {
    struct Case {
        QRgb wall;
        double minRatio;
        double maxRatio;
    };
    const Case cases[] = {
        {qRgb(255, 255, 255), 4.1, 4.2},  // white: the red's own contrast to white
        {qRgb(0, 0, 0), 5.0, 5.1},        // black
        {qRgb(127, 127, 127), 1.0, 1.1},  // grey as light as the red
    };
    for (const Case& c : cases) {
        QImage frame(900, 450, QImage::Format_RGB32);
        frame.fill(c.wall);
        for (int x = 40; x < 80; x += 4) {
            for (int y = 3; y < 27; ++y) frame.setPixel(x, y, kHudTextRgb | 0xFF000000u);
        }
        const HudContrast hud = measureHud(frame, relativeLuminance);
        EXPECT_EQ(hud.glyphPixels, 10 * 24);
        EXPECT_GE(hud.ratio, c.minRatio);
        EXPECT_LE(hud.ratio, c.maxRatio);
    }
}

}  // namespace
}  // namespace knuspolin
