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

std::uint32_t VirtualClock::nowMs() { return now_.load(); }

void VirtualClock::sleepMs(int ms) { advance(ms); }

void VirtualClock::advance(int ms) {
    if (ms > 0) now_.fetch_add(static_cast<std::uint32_t>(ms));
}

}  // namespace knuspolin
