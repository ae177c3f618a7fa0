// Frame composition: the maze background, the head-up row and the way a
// finished frame reaches the window.
#include "game/game.h"

#include "game/hud_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace knuspolin {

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
    for (int col = hud::kLifeTilesFirstCol; col <= hud::kLifeTilesLastCol; ++col) drawMazeTile(col, 0);
    const int icons = hud::shownLifeIcons(lives);
    for (int i = 0; i < icons; ++i) {
        lifeIcon.draw(mazeDc, hud::lifeIconX(i), 0, hud::kLifeIconSizePx, hud::kLifeIconSizePx, 0, 0);
    }
}

void Game::drawLevelCaption() {
    // The level's name is data: it is put into the caption as it stands and
    // never read as a format.
    const QString caption = !isUserLevel() ? QStringLiteral("Level ") + QString::number(levelIndex + 1)
                                           : QStringLiteral("Level '") + userLevelName + QLatin1Char('\'');
    mazeDc.drawText(hud::kCaptionX, 0, caption);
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
    surface.drawRepeatedText(hud::kScoreRightX - surface.textWidth(line), 0, line);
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
