#pragma once

#include "game/game.h"

#include <chrono>
#include <optional>
#include <thread>

namespace knuspolin::testing {

// The test's thread takes the game state as the window thread does, for
// looking at it or setting it up: it waits for a running tick to end, and
// the game thread does not tick while the test holds it.
class OwnedState {
public:
    explicit OwnedState(Game& game) {
        while (!game.ownership().tryTake()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        ownership_ = &game.ownership();
    }
    ~OwnedState() { ownership_->release(); }
    OwnedState(const OwnedState&) = delete;
    OwnedState& operator=(const OwnedState&) = delete;

private:
    StateOwnership* ownership_ = nullptr;
};

}  // namespace knuspolin::testing
