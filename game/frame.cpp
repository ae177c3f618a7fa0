// Frame composition: the maze background, the head-up row and the way a
// finished frame reaches the window.
#include "game/game.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace knuspolin {
namespace {

// The head-up row, all at y 0.
constexpr int kCaptionX = 30;
constexpr int kScoreRightX = 870;
constexpr int kLifeIconsX = 450;
constexpr int kLifeIconStepPx = 20;  // neighbouring icons overlap by 10 pixels
constexpr int kMaxLifeIcons = 12;
constexpr int kLifeIconSizePx = 30;
// The tiles under the icon area x 450..749.
constexpr int kLifeTilesFirstCol = 15;
constexpr int kLifeTilesLastCol = 24;

}  // namespace

void Game::drawMazeTile(int col, int row) {
    if (!isInsideGrid(col, row)) return;
    const SheetCell cell = tileMap.drawnCell(col, row);
    mazeDc.blit(RasterOp::Copy, col * kTilePx, row * kTilePx, kTilePx, kTilePx, tileSheetDc, cell.x, cell.y);
}

void Game::setLives(int count) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    lives = count;
    drawLives();
}

void Game::drawLives() {
    for (int col = kLifeTilesFirstCol; col <= kLifeTilesLastCol; ++col) drawMazeTile(col, 0);
    const int icons = std::clamp(lives, 0, kMaxLifeIcons);
    for (int i = 0; i < icons; ++i) {
        lifeIcon.draw(mazeDc, kLifeIconsX + kLifeIconStepPx * i, 0, kLifeIconSizePx, kLifeIconSizePx, 0, 0);
    }
}

void Game::drawLevelCaption() {
    // The level's name is data: it is put into the caption as it stands and
    // never read as a format.
    const QString caption = !isUserLevel() ? QStringLiteral("Level ") + QString::number(levelIndex + 1)
                                           : QStringLiteral("Level '") + userLevelName + QLatin1Char('\'');
    mazeDc.drawText(kCaptionX, 0, caption);
}

void Game::drawScore(Surface& surface) {
    // Every tick draws the score, so the text is put together in place
    // instead of in an allocated string.
    constexpr std::string_view kPrefix = "Punkte ";
    std::array<char, kPrefix.size() + 12> text{};
    std::copy(kPrefix.begin(), kPrefix.end(), text.begin());
    const auto [end, error] = std::to_chars(text.data() + kPrefix.size(), text.data() + text.size(), score);
    (void)error;  // an int always fits
    const std::string_view line(text.data(), static_cast<std::size_t>(end - text.data()));
    surface.drawRepeatedText(kScoreRightX - surface.textWidth(line), 0, line);
}

void Game::repaint(Rect rect) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    const Size client = services_.shell.clientSize();
    // Only a paint of the whole window rebuilds the frame from the game
    // state; a partial paint and any paint after the game has ended show the
    // back buffer again, so the Game Over picture stays.
    if (!gameEnded() && rect == Rect{0, 0, client.w, client.h}) {
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) drawMazeTile(col, row);
        }
        drawLives();
        drawLevelCaption();
        backBufferDc.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, mazeDc, 0, 0);
        pillField.draw(backBufferDc, 0);
        player.tick(backBufferDc, Player::kDrawClosed);
        ghosts.tick(backBufferDc, 0, player.position(), services_.windowRandom);
        drawScore(backBufferDc);
    }
    stretchToWindow(backBufferDc);
}

void Game::showFrame(const Surface& surface) {
    services_.shell.presentFrame(surface, modeX ? FrameScale::Unscaled : FrameScale::Stretched);
}

void Game::stretchToWindow(const Surface& surface) { services_.shell.presentFrame(surface, FrameScale::Stretched); }

}  // namespace knuspolin
