#include "game/game.h"

#include "media/pictures.h"

namespace knuspolin {

Game::Game(GameServices services) : services_(services) {
    backBufferDc.setTextColor(QColor(250, 0, 0));
    mazeDc.setTextColor(QColor(250, 0, 0));
}

void Game::pause() {
    // Taking the state lock waits for a running tick to finish, so the window
    // thread's work after a pause never overlaps a tick.
    std::scoped_lock lock(stateMutex_);
    paused = 1;
}

void Game::resume() {
    std::scoped_lock lock(stateMutex_);
    if (levelStarted && !gameEnded) paused = 0;
}

void Game::startPlay() {
    std::scoped_lock lock(stateMutex_);
    levelStarted = 1;
    resume();
}

void Game::setAnimSpeed(int speed) { pillAnimDelay = 5 - speed; }

void Game::setTickDelay(int ms) { tickDelayMs = ms; }

void Game::setIntelligence(int level) {
    intelligence = level;
    ghosts.setIntelligence(level);
}

void Game::setScore(int value) {
    score = value;
    if (value == 0) nextLifeStep = 1;
}

void Game::requestDirection(int d) {
    std::scoped_lock lock(stateMutex_);
    player.requestDirection(d);
}

}  // namespace knuspolin
