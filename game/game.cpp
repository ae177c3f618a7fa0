#include "game/game.h"

#include "media/pictures.h"

#include <algorithm>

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

// The setters keep their values in the settings' ranges whatever a store
// hands them: the tick indexes its tables with them.
void Game::setAnimSpeed(int speed) {
    std::scoped_lock lock(stateMutex_);
    pillAnimDelay = 5 - std::clamp(speed, 0, 5);
}

void Game::setTickDelay(int ms) { tickDelayMs = std::clamp(ms, 0, 50); }

void Game::setIntelligence(int level) {
    std::scoped_lock lock(stateMutex_);
    intelligence = std::clamp(level, 1, 4);
    ghosts.setIntelligence(intelligence);
}

void Game::setScore(int value) {
    std::scoped_lock lock(stateMutex_);
    score = value;
    if (value == 0) nextLifeStep = 1;
}

void Game::requestDirection(int d) {
    std::scoped_lock lock(stateMutex_);
    player.requestDirection(d);
}

}  // namespace knuspolin
