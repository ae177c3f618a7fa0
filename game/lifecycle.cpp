// Start-up and shut-down: the pictures and the game thread.
//
// The threads share the game under the state lock. A tick holds it from its
// start to its end; every window-thread operation on game state takes it too,
// so pause() returns only once no tick is running. A ghost contact is the one
// exception: the tick lets the lock go while the window thread runs loseLife
// or eatGhost, then takes it back. Shut-down sets stopRequested and wakes the
// game thread wherever it waits (between ticks, for the lock, in the contact
// hand-over), then joins it; only then are the pictures let go.
#include "game/game.h"

namespace knuspolin {

void Game::startUp() {
    if (gameThread_.joinable()) return;
    {
        std::scoped_lock lock(stateMutex_);
        stopRequested = 0;
        pillAnimCounter_ = -1;
        // After a shut-down the surfaces are made anew.
        if (tileSheetDc.isNull()) tileSheetDc = Surface(120, 180);
        if (mazeDc.isNull()) mazeDc = Surface(kPlayfieldWidthPx, kPlayfieldHeightPx);
        if (backBufferDc.isNull()) backBufferDc = Surface(kPlayfieldWidthPx, kPlayfieldHeightPx);
    }
    loadPictures();
    gameThread_ = std::jthread([this](const std::stop_token& token) {
        // A thread that is destroyed with the game, without a shut-down,
        // still leaves its loop.
        const std::stop_callback onStop(token, [this] {
            stopRequested = 1;
            stateMutex_.wakeWaiters();
        });
        runGameThread();
    });
}

void Game::shutDown() {
    stopRequested = 1;
    stateMutex_.wakeWaiters();
    // shutDown may run inside a sequence on the window thread; never on the
    // game thread itself, which cannot wait for its own end.
    if (gameThread_.joinable() && gameThread_.get_id() != std::this_thread::get_id()) gameThread_.join();

    std::scoped_lock lock(stateMutex_);
    player.selectSprites(SpritePair{});
    player.setBoostBarSprites(SpritePair{});
    ghosts.setSprites(SpritePair{}, SpritePair{});
    pillField.setStrip(SpritePair{});
    lifeIcon = SpritePair{};
    tileSheetDc = Surface();
    mazeDc = Surface();
    backBufferDc = Surface();
}

void Game::reseedWindowRandom(std::uint32_t seed) {
    std::scoped_lock lock(stateMutex_);
    services_.windowRandom.seed(seed);
}

}  // namespace knuspolin
