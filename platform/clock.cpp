#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace knuspolin {

std::uint32_t SystemClock::nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One wait of the whole time: the game thread wakes only when it has
// something to do, not to look at the flag. Waits up to kPlainSleepMaxMs
// (the polls between ticks and while paused) are plain sleeps, which cost
// less to wake from; a shut-down waits for one at most that long. Longer
// ones wait on a condition variable that wakeSleepers() ends.
void SystemClock::sleepMsUnless(int ms, const std::atomic<int>& stop) {
    constexpr int kPlainSleepMaxMs = 50;
    if (ms <= 0 || stop != 0) return;
    if (ms <= kPlainSleepMaxMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop != 0; });
}

// The flag is set before, and the sleeper looks at it with the lock held, so
// no wake-up is lost between its look and its wait.
void SystemClock::wakeSleepers() {
    const std::scoped_lock lock(mutex_);
    woken_.notify_all();
}

std::uint32_t VirtualClock::nowMs() { return now_.load(); }

void VirtualClock::sleepMs(int ms) { advance(ms); }

void VirtualClock::advance(int ms) {
    if (ms > 0) now_.fetch_add(static_cast<std::uint32_t>(ms));
}

}  // namespace knuspolin
