// The game thread: a tick whenever one is due, the tile the figure enters
// with its pills, points and extra lives, and the end of a level.
#include "game/game.h"

#include "game/hud_layout.h"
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
        if (paused()) {
            clock.sleepMsUnless(kPausedPollMs, stopRequested);
            continue;
        }
        // Elapsed time as the 32-bit tick count gives it, wrapping included.
        const std::uint32_t now = clock.nowMs();
        if (now - previousTickStart <= static_cast<std::uint32_t>(tickDelayMs.load())) {
            clock.sleepMsUnless(kTickPollMs, stopRequested);
            continue;
        }
        if (runTick(gameRandom)) {
            previousTickStart = now;
        } else if (!paused()) {
            clock.sleepMsUnless(kTickPollMs, stopRequested);  // the window thread owns the state for a moment
        }
    }
}

bool Game::runTick(Random& gameRandom) {
    if (paused() || stopping() || !ownership_.tryTake()) return false;
    // The window thread may have paused the game meanwhile.
    if (paused()) {
        ownership_.release();
        return false;
    }
    takeSteering();
    bool showOutput = true;

    // The frame ends with the score, so the score's tiles stay as they are
    // while it does not change.
    backBufferDc.copyBackground(mazeDc);

    // The pills turn on every (pillAnimDelay + 1)-th tick.
    ++pillAnimCounter_;
    const bool advancePills = pillAnimCounter_ >= pillAnimDelay;
    pillField.draw(backBufferDc, advancePills ? 1 : 0);
    if (advancePills) pillAnimCounter_ = -1;

    const TilePos entered = player.tick(backBufferDc, Player::kMove);
    if (isTile(entered)) reachTile(entered.col, entered.row, gameRandom);

    const int contact = ghosts.tick(backBufferDc, 1, player.position(), gameRandom);
    // The last pill wins the level: a ghost that touches the figure in the
    // same tick no longer counts, so completeLevel never meets a contact.
    if (contact != GhostGroup::kNoContact && phase() != PlayPhase::LevelCleared) {
        // The window thread shows its own frames while it handles the contact.
        showOutput = false;
        if (!handOverContact(contact)) return true;
    }

    drawScore(backBufferDc);
    if (showOutput) showFrame(backBufferDc);
    ownership_.release();
    askForDeferredWork();
    return true;
}

// A direction the window thread left while the previous tick ran: the same
// as a turn requested between the two ticks.
void Game::takeSteering() {
    const int direction = steering_.exchange(-1);
    if (direction != -1) player.requestDirection(direction);
}

// The state goes to the window thread with the contact, and comes back once
// its handler has returned; unless the game is shutting down, when this
// thread must neither wait for the window nor touch the state again.
bool Game::handOverContact(int collisionCode) {
    const GameMessage message{GameMessage::Kind::GhostContact, collisionCode, levelTag_};
    if (onMessageSent) onMessageSent(message);
    // The window thread's sequences see the frame without a score, as composed so far.
    backBufferDc.restoreUnderText();
    ownership_.release();
    if (!handOver_.send([this, message] { handleGhostContact(message.collisionCode, message.level); }, stopRequested)) {
        return false;
    }
    return ownership_.takeUnless(stopRequested);
}

// A command chosen while the tick ran waits for its end.
void Game::askForDeferredWork() {
    if (deferredWaiting_) handOver_.post([this] { runDeferredWork(); });
}

void Game::reachTile(int col, int row, Random& gameRandom) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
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
        changePhase(PhaseEvent::LastPillEaten);
        services_.clock.sleepMsUnless(kLevelDoneDelayMs, stopRequested);
        const GameMessage message{GameMessage::Kind::LevelDone, 0, levelTag_};
        if (onMessageSent) onMessageSent(message);
        handOver_.post([this, message] { handleLevelDone(message.level); });
    }
}

void Game::grantExtraLife(Random& gameRandom) {
    ++nextLifeStep;
    setLives(lives + 1);
    const int x = hud::lifeIconX(hud::shownLifeIcons(lives) - 1);  // the newest icon

    Surface animation(kPlayfieldWidthPx, kPlayfieldHeightPx);
    const Size client = services_.shell.clientSize();
    // The frame being composed is completed first; the icon grows over it.
    ghosts.tick(backBufferDc, 0, player.position(), gameRandom);
    drawScore(backBufferDc);

    playCue(kLifeGainedCueId);
    for (int k = 0; k < kExtraLifeFrames; ++k) {
        if (stopping()) return;
        animation.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, backBufferDc, 0, 0);
        lifeIcon.drawScaled(animation, hud::lifeIconSquare(x, k), hud::kLifeIconCell);
        stretchToWindow(animation);
        services_.clock.sleepMsUnless(kExtraLifeFrameMs, stopRequested);
    }
    repaint(Rect{0, 0, client.w, client.h});
}

}  // namespace knuspolin
