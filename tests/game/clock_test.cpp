// The real clock's wait that a shut-down cuts short: one wait of the whole
// time, ended early by the stop flag and a wake-up, never missed.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace knuspolin {
namespace {

using namespace std::chrono_literals;

constexpr int kLongMs = 600000;  // far longer than any test may take

TEST(SystemClock, AStopEndsAWaitAtOnceWhetherItCameBeforeOrDuringIt) {
    for (const bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "stopped before the wait" : "stopped during the wait");
        SystemClock clock;
        std::atomic<int> stop = 0;
        if (stopFirst) stop = 1;
        auto sleeper = std::async(std::launch::async, [&] { clock.sleepMsUnless(kLongMs, stop); });
        if (!stopFirst) {
            std::this_thread::sleep_for(20ms);
            stop = 1;
            clock.wakeSleepers();
        }
        ASSERT_EQ(sleeper.wait_for(10s), std::future_status::ready);
    }
}

TEST(SystemClock, WithoutAStopTheWaitLastsItsWholeTime) {
    SystemClock clock;
    std::atomic<int> stop = 0;
    const std::uint32_t before = clock.nowMs();
    clock.sleepMsUnless(30, stop);
    clock.wakeSleepers();  // a wake-up without a stop changes nothing for later waits
    clock.sleepMsUnless(20, stop);
    EXPECT_GE(clock.nowMs() - before, 50u);
}

}  // namespace
}  // namespace knuspolin
