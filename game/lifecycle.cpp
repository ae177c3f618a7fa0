// Start-up and shut-down: the pictures and the game thread.
//
// Shut-down sets stopRequested and wakes the game thread wherever it waits
// (between ticks, in the contact hand-over, for the state after one), then
// joins it; only then are the pictures let go. It may run on the window
// thread from inside a sequence, which then stops drawing.
#include "game/game.h"

namespace knuspolin {

void Game::startUp() {
    if (gameThread_.joinable()) return;
    {
        const OwnedTurn turn = stateTurn();
        expectOwned();
        stopRequested = 0;
        pillAnimCounter_ = -1;
        // After a shut-down the surfaces are made anew.
        if (tileSheetDc.isNull()) tileSheetDc = Surface(120, 180);
        if (mazeDc.isNull()) mazeDc = Surface(kPlayfieldWidthPx, kPlayfieldHeightPx);
        if (backBufferDc.isNull()) backBufferDc = Surface(kPlayfieldWidthPx, kPlayfieldHeightPx);
        loadPictures();
    }
    gameThread_ = std::jthread([this](const std::stop_token& token) {
        // A thread that is destroyed with the game, without a shut-down,
        // still leaves its loop.
        const std::stop_callback onStop(token, [this] { wakeForStop(); });
        runGameThread();
    });
}

void Game::wakeForStop() {
    stopRequested = 1;
    services_.clock.wakeSleepers();
    handOver_.wakeWaiters();
    ownership_.wakeWaiters();
}

void Game::shutDown() {
    wakeForStop();
    // shutDown may run inside a sequence on the window thread; never on the
    // game thread itself, which cannot wait for its own end.
    if (gameThread_.joinable() && gameThread_.get_id() != std::this_thread::get_id()) gameThread_.join();

    // The game thread has ended: the state is the window thread's.
    const OwnedTurn turn = stateTurn();
    deferred_.clear();
    deferredWaiting_ = false;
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
    if (const OwnedTurn turn = stateTurn()) {
        services_.windowRandom.seed(seed);
        return;
    }
    // A repaint of the running tick draws from it.
    whenOwned([this, seed] { services_.windowRandom.seed(seed); });
}

}  // namespace knuspolin
