// Frame composition: the head-up row, the full repaint and its rules, and
// the pictures the settings exchange.
#include "game/game.h"
#include "maze/builtin_levels.h"
#include "media/hud_font.h"
#include "media/pictures.h"
#include "support/grids.h"
#include "support/recording_sound.h"
#include "support/scripted_random.h"
#include "tests/frame/recording_shell.h"
#include "tests/frame/surface_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

namespace knuspolin {
namespace {

using testing::solidSurface;

// Filled into a surface before the call under test, so that pixels still holding it afterwards
// show what was not drawn.
constexpr std::uint32_t kMarker = 0x123456;

// Takes tile coordinates, not pixels: tile (2, 1) is the square starting at (60, 30). The copy is
// deep, so later drawing on the surface does not alter it.
QImage tileOf(const Surface& s, int col, int row) { return s.image().copy(col * 30, row * 30, 30, 30); }

// What a sprite pair's cell looks like drawn over a tile of the maze background.
QImage pairOver(const Surface& maze, int col, int row, const SpritePair& pair, int cellX, int cellY) {
    // Draws on a copy of the tile, which leaves the maze untouched. cellX and cellY are pixel
    // offsets into the pair's sheet, so callers multiply a frame number by 30.
    Surface tile(tileOf(maze, col, row));
    pair.drawCell(tile, 0, 0, cellX, cellY);
    return tile.image();
}

// The text as QPainter draws it in the HUD face, red, top edge at y 0.
QImage withText(QImage image, int x, const QString& text) {
    QPainter painter(&image);
    painter.setFont(hudFont());
    painter.setPen(QColor(250, 0, 0));
    // QPainter places text by its baseline, so the ascent is added to bring the top edge to y 0.
    painter.drawText(x, QFontMetrics(hudFont()).ascent(), text);
    return image;
}

// Each test gets a fresh fixture and therefore its own game, with the first built-in level set up
// and the pictures loaded. The tests then set game state directly and compare the resulting
// surfaces.
class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        // An ASSERT cannot be used in a constructor because it returns, so a failed set-up is
        // reported here but the test still runs.
        EXPECT_EQ(game.setUpLevel(0, Game::kBuiltinSource), SetUpResult::Done);
        game.loadPictures();
    }

    // Read from the shell at each call, so a full repaint follows whatever window size the test
    // has set.
    Rect client() const { return Rect{0, 0, shell.client.w, shell.client.h}; }
    void fullRepaint() { game.repaint(client()); }

    // Columns of row y where the pixel has the given colour.
    std::vector<int> columnsOf(const Surface& s, int y, std::uint32_t rgb, int from, int to) const {
        // Columns come back in ascending order, with the end column excluded. The colour is given
        // without its alpha byte.
        std::vector<int> cols;
        for (int x = from; x < to; ++x) {
            if (s.pixel(x, y) == rgb) cols.push_back(x);
        }
        return cols;
    }

    // The services stand before the game because members are built in declaration order and the
    // game's constructor takes them; they also outlive it on destruction.
    VirtualClock clock;
    testing::ScriptedRandom windowRandom{7};
    testing::RecordingSoundPlayer sound;
    testing::RecordingShell shell;
    Game game{GameServices{clock, windowRandom, sound, shell}};
};

TEST_F(FrameTest, AtMostTwelveLifeIconsStepTwentyPixelsFromX450) {
    // An icon whose only ink is its left column shows where each one is drawn.
    constexpr std::uint32_t kInk = 0x00FF00;
    // Icons are 30 pixels wide but step by 20, so neighbours overlap by 10. A single ink column
    // for each still gives one separate position per icon.
    SpritePair marker{Surface(30, 30), solidSurface(30, 30, 0xFFFFFF)};
    for (int y = 0; y < 30; ++y) {
        marker.paint.row(y)[0] = 0xFF000000u | kInk;
        marker.mask.row(y)[0] = 0xFF000000u | kInk;
    }
    game.lifeIcon = marker;
    struct Case {
        int lives;
        int icons;
    };
    // Twelve is the limit on icons drawn, not on lives: with 40 lives the count stays 40 while the
    // last icon starts at 450 + 20 * 11 = 670.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{12, 12}, Case{13, 12}, Case{40, 12}}) {
        SCOPED_TRACE(c.lives);
        game.mazeDc.fill(kMarker);
        game.setLives(c.lives);
        EXPECT_EQ(game.lives, c.lives);
        std::vector<int> expected;
        expected.reserve(c.icons);
        for (int i = 0; i < c.icons; ++i) expected.push_back(450 + 20 * i);
        EXPECT_EQ(columnsOf(game.mazeDc, 15, kInk, 0, 900), expected);
        // The icon area x 450..749 is the row-0 tiles again; nothing else changed.
        for (int col = 15; col <= 24; ++col) {
            const int icons = std::clamp(c.lives, 0, 12);
            // With 2 lives the last icon ends at 450 + 20 + 30 = 500, so columns 15 and 16 are
            // skipped and column 17, at x 510, must be a bare tile. Zero lives needs its own
            // check, since the formula would give 460 and wrongly skip column 15.
            const bool underIcon = col * 30 < 450 + 20 * (icons - 1) + 30 && icons > 0;
            if (!underIcon) {
                const SheetCell cell = game.tileMap.drawnCell(col, 0);
                EXPECT_EQ(tileOf(game.mazeDc, col, 0), game.tileSheetDc.image().copy(cell.x, cell.y, 30, 30))
                    << "column " << col;
            }
        }
        // One pixel left of, right of and below the icon area must still hold the marker.
        EXPECT_EQ(game.mazeDc.pixel(449, 10), kMarker);
        EXPECT_EQ(game.mazeDc.pixel(750, 10), kMarker);
        EXPECT_EQ(game.mazeDc.pixel(450, 30), kMarker);
    }
}

TEST_F(FrameTest, ScoreIsRightAlignedAtX870WhateverItsDigits) {
    const QFontMetrics metrics(hudFont());
    for (int score : {0, 1, 1234567, 99999999, -5}) {
        SCOPED_TRACE(score);
        game.setScore(score);
        Surface& surface = game.backBufferDc;
        surface.fill(0x000000);
        game.drawScore(surface);
        const QString text = QStringLiteral("Punkte ") + QString::number(score);
        // The left edge is found by subtracting the text's width from 870. Comparing the whole
        // image also catches anything drawn besides the text.
        const QImage expected =
            withText(solidSurface(900, 450, 0).image(), 870 - metrics.horizontalAdvance(text), text);
        EXPECT_EQ(surface.image(), expected);
    }
}

TEST_F(FrameTest, CaptionNamesTheBuiltinLevelOrTheUserLevelLiterally) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name full of format directives must show as it stands.
    const QString path = dir.filePath(QStringLiteral("%s %n %1.lev"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(testing::gridToText(*builtinGrid(0))));
    // Closing writes out buffered data before the level is loaded from this path.
    file.close();

    struct Case {
        int levelIndex;
        QString source;
        QString caption;
    };
    // The built-in caption counts from one, so index 17 reads 18. A user level shows its file name
    // without directory or extension.
    const Case cases[] = {
        {0, Game::kBuiltinSource, QStringLiteral("Level 1")},
        {17, Game::kBuiltinSource, QStringLiteral("Level 18")},
        {0, path, QStringLiteral("Level '%s %n %1'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        ASSERT_EQ(game.setUpLevel(c.levelIndex, c.source), SetUpResult::Done);
        fullRepaint();
        // A deep copy is needed because the loop below redraws the caption's tiles in the same
        // surface. Those bare tiles plus the expected text must then equal the repainted picture.
        const QImage shown = game.mazeDc.image().copy();
        for (int col = 0; col < 15; ++col) game.drawMazeTile(col, 0);
        EXPECT_EQ(shown, withText(game.mazeDc.image(), 30, c.caption));
    }
}

TEST_F(FrameTest, OnlyAWholeWindowPaintWhilePlayingRecomposes) {
    struct Case {
        const char* what;
        Size client;
        Rect rect;
        int gameEnded;
        bool recomposes;
    };
    // Recomposing needs a rectangle equal to the client area, origin included. Matching the 900 by
    // 450 frame is not enough when the window is larger.
    const Case cases[] = {
        {"whole window", {900, 450}, {0, 0, 900, 450}, 0, true},
        {"whole larger window", {1366, 683}, {0, 0, 1366, 683}, 0, true},
        {"one pixel narrower", {900, 450}, {0, 0, 899, 450}, 0, false},
        {"shifted", {900, 450}, {1, 0, 900, 450}, 0, false},
        {"playfield of a larger window", {1366, 683}, {0, 0, 900, 450}, 0, false},
        {"whole window after the game ended", {900, 450}, {0, 0, 900, 450}, 1, false},
        {"part of the window after the game ended", {900, 450}, {10, 10, 50, 50}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.client = c.client;
        game.changePhase(c.gameEnded ? PhaseEvent::GameOver : PhaseEvent::LevelSetUp);
        game.mazeDc.fill(kMarker);
        // A different colour from the maze's, so that copying the untouched maze into the back
        // buffer would also count as a change.
        game.backBufferDc.fill(kMarker + 1);
        shell.presented.clear();
        game.repaint(c.rect);

        EXPECT_EQ(game.mazeDc.image() != solidSurface(900, 450, kMarker).image(), c.recomposes);
        EXPECT_EQ(game.backBufferDc.image() != solidSurface(900, 450, kMarker + 1).image(), c.recomposes);
        // The back buffer is presented once in each case, even when it was not recomposed.
        ASSERT_EQ(shell.presented.size(), 1u);
        EXPECT_EQ(shell.presented[0].scale, FrameScale::Stretched);
        EXPECT_EQ(shell.presented[0].frame, game.backBufferDc.image());
    }
}

TEST_F(FrameTest, TheTickShowsItsFrameUnscaledOnlyInModeXWhileRepaintsAlwaysStretch) {
    for (int modeX : {0, 1}) {
        SCOPED_TRACE(modeX);
        game.setModeX(modeX);
        shell.presented.clear();
        game.showFrame(game.backBufferDc);
        fullRepaint();
        // Entry 0 comes from showFrame and entry 1 from the repaint; the count must hold before
        // they are indexed.
        ASSERT_EQ(shell.presented.size(), 2u);
        EXPECT_EQ(shell.presented[0].scale, modeX ? FrameScale::Unscaled : FrameScale::Stretched);
        EXPECT_EQ(shell.presented[1].scale, FrameScale::Stretched);
    }
}

TEST_F(FrameTest, FullRepaintLaysPillsPlayerGhostsAndScoreOverTheMazeAndMovesNothing) {
    // Recorded before the repaint, so that any movement it caused would show.
    const int playerCol = game.player.tileX, playerRow = game.player.tileY;
    const int pillFrame = game.pillField.frame();
    fullRepaint();
    EXPECT_EQ(game.player.tileX, playerCol);
    EXPECT_EQ(game.player.stepX, 0);
    EXPECT_EQ(game.pillField.frame(), pillFrame) << "a repaint does not turn the pills";

    // Every tile of the back buffer is the maze background's, except where a
    // pill, the figure, a ghost or the score lies.
    std::vector<TilePos> covered{{playerCol, playerRow}};
    for (int i = 0; i < game.pillField.count(); ++i) covered.push_back(game.pillField.position(i));
    for (int i = 0; i < game.ghosts.ghostCount; ++i)
        covered.push_back({game.ghosts.ghost(i).tileX, game.ghosts.ghost(i).tileY});
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            const bool isCovered = std::find(covered.begin(), covered.end(), TilePos{col, row}) != covered.end();
            // The score ends at x 870, the start of column 29. Its left end depends on the font,
            // so columns 20 to 28 are required neither to match nor to differ. The caption and
            // life icons need no such exception, as they are drawn into the maze background
            // itself.
            const bool isScore = row == 0 && col >= 20 && col < 29;
            const bool same = tileOf(game.backBufferDc, col, row) == tileOf(game.mazeDc, col, row);
            if (isCovered) {
                EXPECT_FALSE(same) << "tile (" << col << ", " << row << ")";
            } else if (!isScore) {
                EXPECT_TRUE(same) << "tile (" << col << ", " << row << ")";
            }
        }
    }
}

TEST_F(FrameTest, PillSizeAndPlayerLookComeFromTheirPicturePairs) {
    struct Case {
        int setting;
        int pillPaint, pillMask, playerPaint, playerMask;
    };
    const TilePos pill = game.pillField.position(0);
    // Returning to setting 1 at the end checks that the choice can be switched both ways.
    for (const Case c : {Case{1, 295, 293, 291, 290}, Case{0, 349, 350, 226, 227}, Case{1, 295, 293, 291, 290}}) {
        SCOPED_TRACE(c.setting);
        game.setLarge(c.setting);
        game.selectPlayerSprites(c.setting);
        fullRepaint();
        // The pill's frame selects the cell across its sheet: frame 2 would start at x 60.
        EXPECT_EQ(tileOf(game.backBufferDc, pill.col, pill.row),
                  pairOver(game.mazeDc, pill.col, pill.row, loadSpritePair(c.pillPaint, c.pillMask),
                           game.pillField.frame() * 30, 0));
        // Facing left with the mouth closed: the sheet's cell (0, 0).
        EXPECT_EQ(tileOf(game.backBufferDc, game.player.tileX, game.player.tileY),
                  pairOver(game.mazeDc, game.player.tileX, game.player.tileY,
                           loadSpritePair(c.playerPaint, c.playerMask), 0, 0));
    }
}

TEST_F(FrameTest, MazeTileShowsItsOwnCellUntilItsFlagIsClearedThenTheFloor) {
    // Level 1 has a small pill at (1, 1).
    ASSERT_EQ(game.grid.at(1, 1), 'I');
    game.drawMazeTile(1, 1);
    const SheetCell pill = game.tileMap.cell(1, 1);
    EXPECT_EQ(tileOf(game.mazeDc, 1, 1), game.tileSheetDc.image().copy(pill.x, pill.y, 30, 30));
    // Clearing the flag only changes the map; the tile must be drawn again before the floor
    // appears.
    game.tileMap.setShowsCell(1, 1, 0);
    game.drawMazeTile(1, 1);
    EXPECT_EQ(tileOf(game.mazeDc, 1, 1), game.tileSheetDc.image().copy(60, 150, 30, 30));
    // Outside the map nothing is drawn.
    const QImage before = game.mazeDc.image().copy();
    // The map is 30 by 15 tiles, so 30 and 15 are the first column and row beyond it, and -1 lies
    // just before it.
    game.drawMazeTile(30, 0);
    game.drawMazeTile(-1, 3);
    game.drawMazeTile(0, 15);
    EXPECT_EQ(game.mazeDc.image(), before);
}

}  // namespace
}  // namespace knuspolin
