// The game thread: a tick whenever one is due, the tile the figure enters
// with its pills, points and extra lives, and the end of a level.
#include "game/game.h"

#include "media/cue_catalogue.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace knuspolin {
namespace {

constexpr int kPausedPollMs = 50;
constexpr int kTickPollMs = 10;
constexpr int kLevelDoneDelayMs = 500;

// Points by intelligence 1..4; a ghost eaten is worth 50 whatever it is.
constexpr std::array<int, 4> kSmallPillPoints = {5, 10, 20, 40};
constexpr std::array<int, 4> kLargePillPoints = {15, 30, 50, 100};
constexpr int kPointsPerLifeStep = 2000;  // times intelligence

constexpr int kBoostedSpeed = 2;

// The newest life icon grows from nothing to full size in 16 frames.
constexpr int kExtraLifeFrames = 16;
constexpr int kExtraLifeFrameMs = 50;
constexpr int kLifeIconsX = 450;
constexpr int kLifeIconStepPx = 20;
constexpr int kMaxLifeIcons = 12;
constexpr Rect kLifeIconCell{0, 0, 30, 30};

// Points never wrap round into a negative score.
int withPoints(int score, int points) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{score} + points, INT_MAX));
}

bool isTile(TilePos entered) {
    return entered.col != Player::kNoTileEntered.col && entered.row != Player::kNoTileEntered.row;
}

}  // namespace

void Game::runGameThread() {
    Clock& clock = services_.clock;
    Random gameRandom(clock.nowMs());
    std::uint32_t previousTickStart = clock.nowMs();
    while (!stopping()) {
        if (paused) {
            clock.sleepMs(kPausedPollMs);
            continue;
        }
        // Elapsed time as the 32-bit tick count gives it, wrapping included.
        const std::uint32_t now = clock.nowMs();
        if (now - previousTickStart <= static_cast<std::uint32_t>(tickDelayMs.load())) {
            clock.sleepMs(kTickPollMs);
            continue;
        }
        if (runTick(gameRandom)) previousTickStart = now;
    }
}

bool Game::runTick(Random& gameRandom) {
    if (!stateMutex_.lockUnless(stopRequested)) return false;
    std::unique_lock<StateLock> hold(stateMutex_, std::adopt_lock);
    // The window thread may have paused the game while this thread waited
    // for the lock.
    if (paused || stopping()) return false;
    bool showOutput = true;

    backBufferDc.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, mazeDc, 0, 0);

    // The pills turn on every (pillAnimDelay + 1)-th tick.
    ++pillAnimCounter_;
    const bool advancePills = pillAnimCounter_ >= pillAnimDelay;
    pillField.draw(backBufferDc, advancePills ? 1 : 0);
    if (advancePills) pillAnimCounter_ = -1;

    const TilePos entered = player.tick(backBufferDc, Player::kMove);
    if (isTile(entered)) reachTile(entered.col, entered.row, gameRandom);
    // The last pill wins the level: a ghost that touches the figure in the
    // same tick no longer counts, so completeLevel never meets a contact.
    const bool levelCleared = isTile(entered) && pillsLeft == 0;

    const int contact = ghosts.tick(backBufferDc, 1, player.position(), gameRandom);
    if (contact != GhostGroup::kNoContact && !levelCleared) {
        // The window thread shows its own frames while it handles the contact.
        showOutput = false;
        hold.unlock();
        if (!handOverContact(contact)) return true;
        hold = std::unique_lock<StateLock>(stateMutex_, std::adopt_lock);
    }

    drawScore(backBufferDc);
    if (showOutput) showFrame(backBufferDc);
    return true;
}

// The state lock is let go while the window thread runs loseLife or eatGhost,
// so that those and the paints they pump may use everything; this thread
// takes it back afterwards, unless the game is shutting down (then it must
// not wait for a lock the window thread may hold while it joins this thread).
bool Game::handOverContact(int collisionCode) {
    services_.shell.sendGhostContact(collisionCode);
    return stateMutex_.lockUnless(stopRequested);
}

void Game::reachTile(int col, int row, Random& gameRandom) {
    std::scoped_lock lock(stateMutex_);
    const int level = std::clamp(intelligence, 1, 4);

    // The ghosts learn the new tile before its pills are handled.
    ghosts.setTarget(col, row);

    // On a tile the figure can enter, a tile that shows its own cell is a small pill.
    if (tileMap.showsCell(col, row)) {
        playCue(kSmallPillCueId);
        tileMap.setShowsCell(col, row, 0);
        --pillsLeft;
        score = withPoints(score, kSmallPillPoints[level - 1]);
        drawMazeTile(col, row);
    }

    if (pillField.eatAt(col, row)) {
        playCue(kLargePillCueId);
        --pillsLeft;
        score = withPoints(score, kLargePillPoints[level - 1]);
        player.setSpeed(kBoostedSpeed);
        ghosts.setFrightened(1);
    }

    // At most one extra life per tile entered.
    if (std::int64_t{score} >= std::int64_t{nextLifeStep} * level * kPointsPerLifeStep) grantExtraLife(gameRandom);

    if (pillsLeft == 0) {
        pause();
        services_.clock.sleepMs(kLevelDoneDelayMs);
        services_.shell.postLevelDone();
    }
}

void Game::grantExtraLife(Random& gameRandom) {
    ++nextLifeStep;
    setLives(lives + 1);
    const int newestIcon = std::min(lives, kMaxLifeIcons) - 1;
    const int x = kLifeIconsX + kLifeIconStepPx * newestIcon;

    Surface animation(kPlayfieldWidthPx, kPlayfieldHeightPx);
    const Size client = services_.shell.clientSize();
    // The frame being composed is completed first; the icon grows over it.
    ghosts.tick(backBufferDc, 0, player.position(), gameRandom);
    drawScore(backBufferDc);

    playCue(kLifeGainedCueId);
    for (int k = 0; k < kExtraLifeFrames; ++k) {
        if (stopping()) return;
        const int inset = kExtraLifeFrames - 1 - k;
        animation.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, backBufferDc, 0, 0);
        lifeIcon.drawScaled(animation, Rect{x + inset, inset, 2 * k, 2 * k}, kLifeIconCell);
        stretchToWindow(animation);
        services_.clock.sleepMs(kExtraLifeFrameMs);
    }
    repaint(Rect{0, 0, client.w, client.h});
}

}  // namespace knuspolin
