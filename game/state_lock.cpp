/*
 * A re-entrant lock made of a mutex, an owner and a depth. The mutex is held only while those two
 * are looked at or changed, so a long wait sleeps on the condition variable.
 */
#include "game/state_lock.h"

namespace knuspolin {

void StateLock::take(std::thread::id me) {
    owner_ = me;
    ++depth_;
}

void StateLock::lock() {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock guard(mutex_);
    released_.wait(guard, [&] { return freeFor(me); });
    take(me);
}

bool StateLock::try_lock() {
    const std::thread::id me = std::this_thread::get_id();
    std::scoped_lock guard(mutex_);
    if (!freeFor(me)) return false;
    take(me);
    return true;
}

void StateLock::unlock() {
    {
        std::scoped_lock guard(mutex_);
        // Two locks by one thread take depth_ to 2; only the unlock that brings it to 0 frees the
        // lock and wakes waiters.
        if (--depth_ > 0) return;
        owner_ = std::thread::id();
    }
    released_.notify_all();
}

bool StateLock::lockUnless(const std::atomic<int>& stop) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock guard(mutex_);
    released_.wait(guard, [&] { return stop != 0 || freeFor(me); });
    // Stop wins even if the lock is free as well; false means nothing was taken, so no unlock may
    // follow.
    if (stop != 0) return false;
    take(me);
    return true;
}

void StateLock::wakeWaiters() {
    // Taking the mutex orders the waiters' look at the flag after its store.
    { std::scoped_lock guard(mutex_); }
    released_.notify_all();
}

bool StateLock::heldByThisThread() const {
    std::scoped_lock guard(mutex_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

}  // namespace knuspolin
