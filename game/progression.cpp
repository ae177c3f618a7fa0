// Level progression, lives, death and game over: the sequences the window
// thread runs for the game thread's two messages and for a restart. Each
// draws its own frames, waits between them on the game's clock and shows its
// message boxes before it returns. Shut-down may happen inside any call that
// lets the window handle messages; a sequence then stops drawing at once.
#include "game/game.h"

#include "game/hud_layout.h"
#include "game/level_notices.h"
#include "maze/builtin_levels.h"
#include "media/cue_catalogue.h"
#include "media/picture_catalogue.h"
#include "media/pictures.h"

#include <climits>

namespace knuspolin {
namespace {

constexpr int kAnimationFrameMs = 50;
constexpr int kDeathPauseMs = 1000;
constexpr int kGameOverPauseMs = 500;
constexpr int kFinaleWithSoundMs = 5800;  // cue 339 is heard out
constexpr int kFinaleSilentMs = 1500;
constexpr int kGhostBonusPoints = 50;
constexpr int kLastLevelIndex = kBuiltinLevelCount - 1;

Rect clientRect(Shell& shell) {
    const Size client = shell.clientSize();
    return Rect{0, 0, client.w, client.h};
}

}  // namespace

void Game::handleLevelDone(int level) {
    pause();
    // Also when it has waited for another sequence: a set-up since (a new
    // game, a password) has made the message out of date.
    whenOwned([this, level] {
        if (level == levelTag_ && !gameEnded()) completeLevel();
    });
}

void Game::handleGhostContact(int collisionCode, int level) {
    // A set-up that the window thread ran before it got to the message has
    // made it out of date.
    if (stopping() || level != levelTag_ || gameEnded()) return;
    const OwnedTurn turn = stateTurn();
    runAsSequence([this, collisionCode] {
        if (collisionCode == GhostGroup::kCaught) {
            loseLife();
        } else {
            eatGhost();
        }
    });
}

void Game::showLevelNotice(const NoticeText& notice) {
    playCue(kAttentionCueId);
    services_.shell.messageBox(notice.text, notice.caption, MessageIcon::Warning);
    if (!stopping()) playCue(kClickCueId);
}

void Game::noticeForBuiltinLevel() {
    const LevelNotice kind = levelIndex == kLastLevelIndex ? LevelNotice::LastLevel : LevelNotice::NextLevel;
    showLevelNotice(builtinLevelNotice(kind, levelIndex + 1));
}

// The name stays upper case, as the notice showed it, also in the level caption.
void Game::noticeForUserLevel(LevelNotice kind) {
    userLevelName = upperCaseLetters(userLevelName);
    showLevelNotice(userLevelNotice(kind, userLevelName));
}

void Game::drawGameOverPicture() {
    const SpritePair gameOver = loadSpritePair(kGameOverPaintId, kGameOverMaskId);
    gameOver.draw(backBufferDc, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, 0, 0);
}

void Game::completeLevel() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    pause();
    if (isUserLevel()) {
        // A user level stands alone: no highscore, no password, no next level.
        passwordEarned = 0;
        noticeForUserLevel(LevelNotice::UserLevelWon);
        changePhase(PhaseEvent::UserLevelWon);
        return;
    }

    if (levelIndex >= kBuiltinLevelCount) return;  // the finale has been played
    ++levelIndex;
    passwordEarned = 1;
    if (levelIndex == kBuiltinLevelCount) {
        changePhase(PhaseEvent::GameOver);
        drawGameOverPicture();
        repaint(clientRect(services_.shell));  // only shows the back buffer: the game has ended
        playCue(kFinaleCueId);
        services_.clock.sleepMs(soundOn ? kFinaleWithSoundMs : kFinaleSilentMs);
        services_.shell.messageBox(
            QStringLiteral("Herzlichen Glückwunsch !!!\n\n\nSie haben das letzte Level von Knuspolin abgeschlossen.\n\n"
                           "Der Programmierer entschuldigt sich an dieser Stelle für alle kleinen Programmfehler und "
                           "hofft, daß das Spielen dennoch viel Spaß bereitet hat."),
            QStringLiteral("GRATULATION"), MessageIcon::Warning);
        if (stopping()) return;
        playCue(kClickCueId);
        recordHighscore();
        return;
    }

    // Lives and score go on into the next level.
    if (setUpLevel(levelIndex, kBuiltinSource) != SetUpResult::Done) return;
    services_.shell.invalidate();
    noticeForBuiltinLevel();
}

void Game::loseLife() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    changePhase(PhaseEvent::LifeLost);
    playCue(kCaughtCueId);
    Surface animation(kPlayfieldWidthPx, kPlayfieldHeightPx);
    const Rect client = clientRect(services_.shell);

    shrinkFigure(animation);
    if (stopping()) return;
    services_.clock.sleepMs(kDeathPauseMs);
    ghosts.setFrightened(0);

    if (lives == 0) {
        showGameOver(animation, client);
        return;
    }

    player.place(-1, -1);  // off the board until it grows back
    ghosts.resetToHomes();
    // A ghost the figure touched in the tick it was caught goes home with
    // the others instead of staying away, invisible, for the rest of the level.
    ghosts.eatenGhost = -1;
    repaint(client);
    --lives;
    repaint(client);  // the maze background now shows one icon fewer

    takeLifeIcon(animation);
    if (stopping()) return;
    growFigureBack();
    if (stopping()) return;
    player.returnToStart();
    repaint(clientRect(services_.shell));
    services_.shell.discardSteeringKeys();
}

// The figure shrinks where it was caught.
void Game::shrinkFigure(Surface& animation) {
    for (int h = 30; h >= 2; h -= 2) {
        services_.shell.pumpOneMessage();
        if (stopping()) return;
        drawScore(mazeDc);
        animation.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, mazeDc, 0, 0);
        ghosts.tick(animation, 0, player.position(), services_.windowRandom);
        pillField.draw(animation, 0);
        player.drawShrinking(animation, h);
        stretchToWindow(animation);
        if (!modeX) services_.clock.sleepMs(kAnimationFrameMs);
        stretchToWindow(animation);
    }
}

// No life was left: the last shrinking frame stays under the Game Over
// picture, then the highscore check and, if one was earned, a password.
void Game::showGameOver(Surface& animation, Rect client) {
    playCue(kGameOverCueId);
    backBufferDc.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, animation, 0, 0);
    drawGameOverPicture();
    changePhase(PhaseEvent::GameOver);
    repaint(client);
    services_.clock.sleepMs(kGameOverPauseMs);
    recordHighscore();
    if (stopping() || !passwordEarned) return;
    services_.clock.sleepMs(kGameOverPauseMs);
    playCue(kAttentionCueId);
    showNewPassword();
    if (!stopping()) playCue(kAttentionCueId);
}

// The lost icon shrinks one step right of the icons left.
void Game::takeLifeIcon(Surface& animation) {
    const int lostIconX = hud::lifeIconX(hud::shownLifeIcons(lives));
    playCue(kLifeLostCueId);
    for (int k = 15; k >= 1; --k) {
        services_.shell.pumpOneMessage();
        if (stopping()) return;
        animation.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, backBufferDc, 0, 0);
        lifeIcon.drawScaled(animation, hud::lifeIconSquare(lostIconX, k), hud::kLifeIconCell);
        stretchToWindow(animation);
        if (!modeX) services_.clock.sleepMs(kAnimationFrameMs);
    }
}

// The figure grows back on its start tile.
void Game::growFigureBack() {
    playCue(kLifeGainedCueId);
    for (int k = 0; k < 15; ++k) {
        services_.shell.pumpOneMessage();
        if (stopping()) return;
        player.drawGrowing(backBufferDc, 2 * k + 2);
        stretchToWindow(backBufferDc);
        if (!modeX) services_.clock.sleepMs(kAnimationFrameMs);
    }
}

void Game::eatGhost() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    playCue(kGhostEatenCueId);
    Surface animation(kPlayfieldWidthPx, kPlayfieldHeightPx);
    const Rect client = clientRect(services_.shell);

    // The ghost sinks into the floor; no messages are taken meanwhile, and
    // the frames keep their pace in Mode X too.
    for (int h = 30; h >= 5; h -= 5) {
        drawScore(mazeDc);
        animation.blit(RasterOp::Copy, 0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx, mazeDc, 0, 0);
        ghosts.tick(animation, 0, player.position(), services_.windowRandom);
        pillField.draw(animation, 0);
        player.tick(animation, Player::kDrawOnly);
        ghosts.drawEatenGhost(animation, h);  // home again at h = 5
        stretchToWindow(animation);
        services_.clock.sleepMs(kAnimationFrameMs);
        stretchToWindow(animation);
    }
    repaint(client);
    // Whatever the intelligence; the next extra life is looked at on the next tile.
    score = score > INT_MAX - kGhostBonusPoints ? INT_MAX : score + kGhostBonusPoints;
}

void Game::restartLevel() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    pause();
    if (gameEnded()) {
        setLives(kStartLives);
        setScore(0);
        passwordEarned = 0;
    }

    if (isUserLevel()) {
        const QString path = userLevelPath;
        const SetUpResult result = setUpLevel(0, path);
        if (result != SetUpResult::Done) {
            // The file was moved, removed or changed since it was loaded.
            const NoticeText box = levelFileErrorNotice(
                result == SetUpResult::NoPlayerStart ? LevelFileError::WrongFormat : LevelFileError::CannotOpen, path);
            services_.shell.messageBox(box.text, box.caption, MessageIcon::Warning);
            if (!stopping()) returnToLevelOne();
            return;
        }
        services_.shell.invalidate();
        noticeForUserLevel(LevelNotice::UserLevel);
        return;
    }

    // After the finale there is no level 27: the game begins again at level 1.
    const int index = levelIndex >= kBuiltinLevelCount ? 0 : levelIndex;
    if (setUpLevel(index, kBuiltinSource) != SetUpResult::Done) return;
    services_.shell.invalidate();
    noticeForBuiltinLevel();
}

void Game::returnToLevelOne() {
    if (setUpLevel(0, kBuiltinSource) != SetUpResult::Done) return;
    setLives(kStartLives);
    setScore(0);
    services_.shell.invalidate();
    showLevelNotice(builtinLevelNotice(LevelNotice::GameStart, 1));
}

void Game::newGame() {
    pause();
    whenOwned([this] {
        playCue(kClickCueId);
        returnToLevelOne();
    });
}

}  // namespace knuspolin
