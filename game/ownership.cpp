/*
 * Records which thread holds the game state and how often it has taken it; the mutex guards only
 * this record and is free again before the caller works on the state. Each successful take needs
 * its own release.
 */
#include "game/ownership.h"

namespace knuspolin {

bool StateOwnership::tryTake() {
    const std::thread::id me = std::this_thread::get_id();
    std::scoped_lock guard(mutex_);
    if (!freeFor(me)) return false;
    holder_ = me;
    ++depth_;
    return true;
}

bool StateOwnership::takeUnless(const std::atomic<int>& stop) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock guard(mutex_);
    // Stop is tested again after the wait, so it wins even when the state is free.
    released_.wait(guard, [&] { return stop != 0 || freeFor(me); });
    if (stop != 0) return false;
    holder_ = me;
    ++depth_;
    return true;
}

void StateOwnership::release() {
    {
        std::scoped_lock guard(mutex_);
        if (--depth_ > 0) return;
        holder_ = std::thread::id();
    }
    // Only the outermost release gets here.
    released_.notify_all();
}

void StateOwnership::wakeWaiters() {
    // Taking the mutex orders the waiters' look at the flag after its store.
    { std::scoped_lock guard(mutex_); }
    released_.notify_all();
}

bool StateOwnership::heldByThisThread() const {
    std::scoped_lock guard(mutex_);
    return depth_ > 0 && holder_ == std::this_thread::get_id();
}

}  // namespace knuspolin
