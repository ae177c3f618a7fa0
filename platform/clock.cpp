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
// something to do, not to look at the flag.
void SystemClock::sleepMsUnless(int ms, const std::atomic<int>& stop) {
    if (ms <= 0) return;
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
