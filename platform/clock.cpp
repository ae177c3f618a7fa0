#include "platform/clock.h"

#include <algorithm>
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

// In slices shorter than a frame on the screen.
void SystemClock::sleepMsUnless(int ms, const std::atomic<int>& stop) {
    constexpr int kSliceMs = 5;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (stop == 0) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kSliceMs)));
    }
}

std::uint32_t VirtualClock::nowMs() { return now_.load(); }

void VirtualClock::sleepMs(int ms) { advance(ms); }

void VirtualClock::advance(int ms) {
    if (ms > 0) now_.fetch_add(static_cast<std::uint32_t>(ms));
}

}  // namespace knuspolin
