#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace knuspolin {

// The lock that keeps a tick from overlapping window-thread work on the game
// state. The thread that holds it may take it again (a sequence calls
// pause, set-up and repaint, which lock too).
//
// The game thread takes it with lockUnless(stopRequested): shutDown sets the
// flag and wakes every waiter, so the game thread can always be joined, even
// when the window thread shuts the game down from inside a sequence that
// holds the lock.
class StateLock {
public:
    void lock();
    bool try_lock();
    void unlock();

    // Takes the lock, or gives up and returns false once stop is set.
    bool lockUnless(const std::atomic<int>& stop);
    // Makes every lockUnless waiter look at its stop flag again.
    void wakeWaiters();

    bool heldByThisThread() const;

private:
    bool freeFor(std::thread::id me) const { return depth_ == 0 || owner_ == me; }
    void take(std::thread::id me);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
};

}  // namespace knuspolin
