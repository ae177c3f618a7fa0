#include "game/game.h"

#include "media/pictures.h"

#include <algorithm>
#include <cassert>

namespace knuspolin {

Game::Game(GameServices services) : services_(services) {
    backBufferDc.setTextColor(QColor(250, 0, 0));
    mazeDc.setTextColor(QColor(250, 0, 0));
}

// Both threads change the phase (the game thread only when the last pill is
// eaten); each change is one step of the table, made atomically.
void Game::changePhase(PhaseEvent event) {
    PlayPhase from = phase_.load();
    while (!phase_.compare_exchange_weak(from, nextPhase(from, event))) {
    }
}

// The setters keep their values in the settings' ranges whatever a store
// hands them: the tick indexes its tables with them.
void Game::setAnimSpeed(int speed) { pillAnimDelay = 5 - std::clamp(speed, 0, 5); }

void Game::setTickDelay(int ms) { tickDelayMs = std::clamp(ms, 0, 50); }

void Game::setIntelligence(int level) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    intelligence = std::clamp(level, 1, 4);
    ghosts.setIntelligence(intelligence);
}

void Game::setScore(int value) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    score = value;
    if (value == 0) nextLifeStep = 1;
}

void Game::steer(int direction) {
    if (const OwnedTurn turn = stateTurn()) {
        // Between two ticks: the figure takes it now, and an older key in
        // the mailbox is overtaken.
        steering_ = -1;
        player.requestDirection(direction);
    } else {
        steering_ = direction;
    }
    startPlay();
}

// A turn key left in the mailbox while a tick ran came before the pause: the
// figure takes it now, or as soon as that tick has ended, instead of in a
// next tick that the pause keeps from coming.
void Game::pause() {
    changePhase(PhaseEvent::Pause);
    if (steering_ != -1) whenOwned([this] { takeSteering(); });
}

void Game::whenOwned(std::function<void()> work) {
    // The work left for later is the window thread's own.
    assert(handOver_.onWindowThread());
    if (stopping()) return;
    if (sequenceDepth_ == 0) {
        if (const OwnedTurn turn = stateTurn()) {
            runAsSequence(work);
            return;
        }
    }
    deferred_.push_back(std::move(work));
    deferredWaiting_ = true;
    // The tick may have ended just now, before it could see the flag: try
    // again. If it still runs, it sees the flag when it lets the state go.
    if (sequenceDepth_ == 0) runDeferredWork();
}

void Game::runAsSequence(const std::function<void()>& work) {
    ++sequenceDepth_;
    work();
    --sequenceDepth_;
    if (sequenceDepth_ == 0) runDeferredWork();
}

void Game::runDeferredWork() {
    while (!deferred_.empty() && sequenceDepth_ == 0 && !stopping()) {
        const OwnedTurn turn = stateTurn();
        if (!turn) return;  // a tick began meanwhile; it asks again when it ends
        std::function<void()> work = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        deferredWaiting_ = !deferred_.empty();
        runAsSequence(work);
    }
    if (stopping()) {
        deferred_.clear();
        deferredWaiting_ = false;
    }
}

// A window-side operation on the state runs only where the state is owned.
void Game::expectOwned() const {
#ifndef NDEBUG
    assert(ownedHere() && "the game state is touched by a thread that does not own it");
#endif
}

}  // namespace knuspolin
