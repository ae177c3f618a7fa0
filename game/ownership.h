#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace knuspolin {

// Who may touch the game state: the game thread while a tick runs, the
// window thread while the game is paused and while it handles a contact.
// It is not a lock that the window thread waits for: the window thread only
// ever tries to take the state, and a caller that finds a tick running
// leaves its work to be done when the tick has ended. Only the game thread
// waits, when it takes the state back after a contact hand-over, and it
// gives up once the game stops. The thread that holds the state may take it
// again (a sequence sets up a level, which repaints).
class StateOwnership {
public:
    // Takes the state for this thread, or again when it holds it already;
    // false, at once, when the other thread holds it.
    bool tryTake();
    // Takes the state, waiting while the other thread holds it; false once
    // stop is set (wakeWaiters makes a waiter look at it).
    bool takeUnless(const std::atomic<int>& stop);
    void release();
    void wakeWaiters();

    bool heldByThisThread() const;

private:
    bool freeFor(std::thread::id me) const { return depth_ == 0 || holder_ == me; }

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id holder_;
    int depth_ = 0;
};

// The state for the scope of a window-thread operation, if it could be taken.
class OwnedTurn {
public:
    explicit OwnedTurn(StateOwnership& ownership) : ownership_(ownership), held_(ownership.tryTake()) {}
    ~OwnedTurn() {
        if (held_) ownership_.release();
    }
    OwnedTurn(const OwnedTurn&) = delete;
    OwnedTurn& operator=(const OwnedTurn&) = delete;
    explicit operator bool() const { return held_; }

private:
    StateOwnership& ownership_;
    bool held_;
};

}  // namespace knuspolin
