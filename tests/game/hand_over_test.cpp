// The hand-over between the game thread and the window thread: posts run on
// the window thread in order, a send returns once its call has run there, and
// a send gives up when the game stops, whether the window answers or not.
// Run under ThreadSanitizer, every hand-over is seen.
#include "game/hand_over.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace knuspolin {
namespace {

using namespace std::chrono_literals;

// The window thread's loop, on the test's thread: runs what is handed over
// until told to stop.
void serve(HandOver& handOver, const std::atomic<bool>& done) {
    while (!done) {
        if (handOver.runPending() == 0) std::this_thread::sleep_for(50us);
    }
    handOver.runPending();
}

TEST(HandOver, PostsRunOnTheWindowThreadInTheOrderPosted) {
    testing::Watchdog watchdog(std::chrono::seconds(60), "posts");
    HandOver handOver;
    std::atomic<int> wakes = 0;  // from either thread
    handOver.setWake([&] { ++wakes; });
    std::vector<int> ran;  // written on the window thread only
    const std::thread::id window = std::this_thread::get_id();
    std::atomic<bool> done = false;
    std::thread game([&] {
        for (int i = 0; i < 1000; ++i) {
            handOver.post([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), window);
                ran.push_back(i);
            });
        }
        handOver.post([&] { done = true; });
    });
    serve(handOver, done);
    game.join();
    ASSERT_EQ(ran.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_GE(wakes, 1) << "the window thread is woken when calls wait";
}

TEST(HandOver, ASendReturnsOnceItsCallHasRunOnTheWindowThread) {
    testing::Watchdog watchdog(std::chrono::seconds(60), "sends");
    HandOver handOver;
    const std::atomic<int> stop = 0;
    int counter = 0;  // touched by both threads, one at a time
    std::atomic<bool> done = false;
    std::thread game([&] {
        for (int i = 0; i < 500; ++i) {
            ++counter;
            ASSERT_TRUE(handOver.send([&] { ++counter; }, stop));
        }
        done = true;
    });
    serve(handOver, done);
    game.join();
    EXPECT_EQ(counter, 1000);
}

TEST(HandOver, ASendGivesUpWhenTheGameStopsEvenIfTheWindowNeverAnswers) {
    testing::Watchdog watchdog(std::chrono::seconds(60), "a send to a closed window");
    HandOver handOver;
    std::atomic<int> stop = 0;
    std::atomic<bool> returned = false;
    bool ran = false;
    std::thread game([&] {
        EXPECT_FALSE(handOver.send([&] { ran = true; }, stop));
        returned = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned) << "the sender waits for its answer";
    stop = 1;
    handOver.wakeWaiters();
    game.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);
}

TEST(HandOver, ASendFromTheWindowThreadRunsAtOnce) {
    HandOver handOver;
    const std::atomic<int> stop = 0;
    bool ran = false;
    EXPECT_TRUE(handOver.send([&] { ran = true; }, stop));
    EXPECT_TRUE(ran);
    EXPECT_EQ(handOver.runPending(), 0);
}

// Calls posted by a running call wait for the next round, behind whatever
// else the window's queue holds, and the window thread is woken for them.
TEST(HandOver, CallsPostedWhileCallsRunWaitForTheNextWake) {
    HandOver handOver;
    int wakes = 0;
    handOver.setWake([&] { ++wakes; });
    std::vector<int> ran;
    handOver.post([&] {
        ran.push_back(1);
        handOver.post([&] { ran.push_back(2); });
    });
    EXPECT_EQ(handOver.runPending(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_GE(wakes, 2);
    EXPECT_EQ(handOver.runPending(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace knuspolin
