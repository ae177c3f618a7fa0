// Text in the head-up row: the HUD face, and text stamped from glyph strips
// exactly as QPainter would draw it, red with no box behind it.
#include "media/hud_font.h"
#include "platform/glyph_strip.h"
#include "tests/frame/surface_fixtures.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <functional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace knuspolin {
namespace {

using testing::noiseSurface;

const QColor kRed(250, 0, 0);

Surface hudSurface(const Surface& background) {
    Surface s(background.image().copy());
    s.setTextColor(kRed);
    s.setFont(hudFont());
    return s;
}

TEST(HudFont, IsTheShippedFaceWithACellThirtyPixelsHighAtWeight600) {
    const QFont font = hudFont();
    ASSERT_FALSE(hudFontFamily().isEmpty()) << "Quatzre.ttf was not found";
    EXPECT_EQ(QFontInfo(font).family(), hudFontFamily());
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.ascent() + metrics.descent(), 30);
    EXPECT_EQ(font.weight(), 600);
    EXPECT_TRUE(GlyphStrip::canStamp(font));
}

TEST(HudText, StampedTextIsWhatQPainterDrawsAndMeasures) {
    // Latin-1 text comes from the glyph strip; the last two go through QPainter.
    const QString texts[] = {
        QStringLiteral("Punkte 0"),
        QStringLiteral("Punkte 1234567"),
        QStringLiteral("Punkte -2147483648"),
        QStringLiteral("Level 1"),
        QStringLiteral("Level 26"),
        QStringLiteral("Level '%s %n %1'"),
        QStringLiteral("Level 'Gärten'"),
        QStringLiteral("Level 'a~b|c{}'"),
        QStringLiteral("Level '\u0141\u00F3d\u017A'"),
        QStringLiteral("\u65E5\u672C"),
    };
    std::mt19937 rng(11);
    const QFont font = hudFont();
    const QFontMetrics metrics(font);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const Surface background = noiseSurface(700, 40, rng);
        for (int x : {0, 13, 30}) {
            Surface stamped = hudSurface(background);
            stamped.drawText(x, 3, text);
            QImage painted = background.image().copy();
            {
                QPainter painter(&painted);
                painter.setFont(font);
                painter.setPen(kRed);
                painter.drawText(x, 3 + metrics.ascent(), text);
            }
            ASSERT_EQ(stamped.image(), painted) << "at x " << x;
            EXPECT_EQ(stamped.textWidth(text), metrics.horizontalAdvance(text));
        }
    }
}

TEST(HudText, LeavesTheBackgroundBetweenTheStrokesAndDrawsThemInTheTextColour) {
    std::mt19937 rng(12);
    const Surface background = noiseSurface(300, 40, rng);
    Surface surface = hudSurface(background);
    surface.drawText(5, 2, std::string_view("Punkte 98"));
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (surface.pixel(x, y) == background.pixel(x, y)) continue;
            ASSERT_EQ(surface.pixel(x, y), 0xFA0000u) << "at (" << x << ", " << y << ")";
            ++ink;
        }
    }
    EXPECT_GT(ink, 500);
}

TEST(HudText, Latin1ViewsDrawAndMeasureLikeStrings) {
    std::mt19937 rng(13);
    const Surface background = noiseSurface(400, 40, rng);
    Surface fromView = hudSurface(background);
    Surface fromString = hudSurface(background);
    fromView.drawText(7, 1, std::string_view("Punkte 4711 \xE4"));
    fromString.drawText(7, 1, QStringLiteral("Punkte 4711 \u00E4"));
    EXPECT_EQ(fromView.image(), fromString.image());
    EXPECT_EQ(fromView.textWidth(std::string_view("Punkte 4711 \xE4")),
              fromString.textWidth(QStringLiteral("Punkte 4711 \u00E4")));
}

// The score is drawn anew over the restored maze in every frame. Drawn
// unchanged, its tiles keep the identities of the frame before, so the
// window does not redraw them; any change that alters its pixels gives them
// new ones, and equal identities always mean equal pixels.
TEST(HudText, RepeatedTextKeepsItsTilesIdentitiesOnlyWhileItsPixelsStayTheSame) {
    struct Case {
        const char* what;
        std::string_view second;  // the text of the second frame
        int secondX;
        std::function<void(Surface& maze, Surface& frame)> between;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"the same score", "Punkte 120", 40, [](Surface&, Surface&) {}, true},
        {"another score", "Punkte 130", 40, [](Surface&, Surface&) {}, false},
        {"the same score elsewhere", "Punkte 120", 41, [](Surface&, Surface&) {}, false},
        {"a maze tile under it redrawn", "Punkte 120", 40, [](Surface& maze, Surface&) { maze.row(5)[70] ^= 0x000001; },
         false},
        {"another colour", "Punkte 120", 40, [](Surface&, Surface& frame) { frame.setTextColor(QColor(0, 0, 250)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(14);
        Surface maze = noiseSurface(300, 60, rng);
        Surface frame = hudSurface(maze);
        auto compose = [&](std::string_view text, int x) {
            frame.blit(RasterOp::Copy, 0, 0, 300, 60, maze, 0, 0);
            frame.drawRepeatedText(x, 0, text);
        };
        compose("Punkte 120", 40);
        const std::vector<std::uint64_t> firstIds(frame.tileIds().begin(), frame.tileIds().end());
        const QImage firstImage = std::as_const(frame).image().copy();
        c.between(maze, frame);
        compose(c.second, c.secondX);

        Surface expected = hudSurface(maze);
        expected.setTextColor(frame.textColor());
        expected.drawText(c.secondX, 0, c.second);
        // (The writable image() would count as a change of every tile.)
        const QImage& shown = std::as_const(frame).image();
        EXPECT_EQ(shown, expected.image()) << "the pixels are those of a plain drawText";
        bool allKept = true;
        for (int i = 0; i < static_cast<int>(firstIds.size()); ++i) {
            const QRect tile(i % frame.tileColumns() * 30, i / frame.tileColumns() * 30, 30, 30);
            if (frame.tileIds()[i] == firstIds[i]) {
                EXPECT_EQ(shown.copy(tile), firstImage.copy(tile)) << "tile " << i;
            } else {
                allKept = false;
            }
        }
        EXPECT_EQ(allKept, c.kept);
    }
}

// Each frame starts from the maze with copyBackground, which leaves the
// score's tiles alone while they show just the score over that maze, and
// ends with the score. Whatever comes between, the frame is the bytes of a
// plain copy of the maze, the same drawing and a plain drawText, and a tile
// whose identity stayed kept its pixels.
TEST(HudText, TheScoreLeftOverTheBackgroundEndsAsAFullRedrawWouldDrawIt) {
    struct Case {
        const char* what;
        std::string_view second;  // the text of the second frame
        // Before the second frame's copy (the maze only), and between its
        // copy and its text (the same drawing on the frame and on the full redraw).
        std::function<void(Surface& maze)> beforeCopy;
        std::function<void(Surface& maze, Surface& target)> between;
    };
    std::mt19937 spriteRng(3);
    const Surface sprite = noiseSurface(30, 30, spriteRng);
    // A figure over the tile under "P": the left edge of the text.
    const auto figure = [&sprite](Surface&, Surface& target) {
        target.blit(RasterOp::Or, 35, 5, 30, 30, sprite, 0, 0);
    };
    const auto nothing = [](Surface&) {};
    // A stretch of the maze under the text, partly between its strokes.
    const auto changeUnderText = [](Surface& maze) {
        std::uint32_t* line = maze.row(29);
        for (int x = 60; x < 90; ++x) line[x] ^= 0x000001;
    };
    const std::vector<Case> cases = {
        {"the same score", "Punkte 120", nothing, [](Surface&, Surface&) {}},
        {"another score", "Punkte 130", nothing, [](Surface&, Surface&) {}},
        {"a figure under the same score", "Punkte 120", nothing, figure},
        {"a figure under another score", "Punkte 130", nothing, figure},
        {"the maze under the same score changed", "Punkte 120", changeUnderText, [](Surface&, Surface&) {}},
        {"the maze changed after the copy, another score", "Punkte 130", nothing,
         [&](Surface& maze, Surface&) { changeUnderText(maze); }},
        {"another colour", "Punkte 120", nothing,
         [](Surface&, Surface& target) { target.setTextColor(QColor(0, 0, 250)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(14);
        Surface maze = noiseSurface(300, 60, rng);
        Surface frame = hudSurface(maze);
        frame.copyBackground(maze);
        frame.drawRepeatedText(40, 0, "Punkte 120");
        const std::vector<std::uint64_t> firstIds(frame.tileIds().begin(), frame.tileIds().end());
        const QImage firstImage = std::as_const(frame).image().copy();

        c.beforeCopy(maze);
        frame.copyBackground(maze);
        Surface expected = hudSurface(maze);
        c.between(maze, frame);
        c.between(maze, expected);
        Surface beforeText = frame;
        beforeText.restoreUnderText();
        EXPECT_EQ(std::as_const(beforeText).image(), expected.image()) << "a reader before the text sees none";
        frame.drawRepeatedText(40, 0, c.second);
        expected.drawText(40, 0, c.second);

        const QImage& shown = std::as_const(frame).image();
        EXPECT_EQ(shown, expected.image());
        for (int i = 0; i < static_cast<int>(firstIds.size()); ++i) {
            const QRect tile(i % frame.tileColumns() * 30, i / frame.tileColumns() * 30, 30, 30);
            if (frame.tileIds()[i] == firstIds[i]) {
                EXPECT_EQ(shown.copy(tile), firstImage.copy(tile)) << "tile " << i;
            }
        }

        // A third frame with another score puts back what lay under the second.
        frame.copyBackground(maze);
        frame.drawRepeatedText(40, 0, "Punkte 77");
        Surface third = hudSurface(maze);
        third.setTextColor(frame.textColor());
        third.drawText(40, 0, std::string_view("Punkte 77"));
        EXPECT_EQ(std::as_const(frame).image(), third.image()) << "the third frame";
    }
}

}  // namespace
}  // namespace knuspolin
