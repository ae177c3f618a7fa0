#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace knuspolin {

// The one way calls pass from the game thread to the window thread: post a
// call, or send one and wait until the window thread has run it. A sender
// gives up waiting once the game stops, whether the call has run or not, so
// shut-down never waits for a window that no longer answers.
//
// The thread that makes the hand-over is the window thread. Whoever runs it
// (the window's event loop, the simulator, a test) calls runPending when it
// is woken; a send from the window thread itself runs the call at once.
class HandOver {
public:
    HandOver() : windowThread_(std::this_thread::get_id()) {}
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // Called when calls are waiting and none was waiting before, from the
    // posting thread (or the window thread, for calls posted while calls
    // ran); it must not wait for the window thread.
    void setWake(std::function<void()> wake);

    // From any thread; the calls run on the window thread in the order posted.
    void post(std::function<void()> call);
    // Runs the call on the window thread and returns once it has run (true),
    // or once stop is set (false).
    bool send(std::function<void()> call, const std::atomic<int>& stop);
    // Window thread: runs what is waiting; returns how many calls ran.
    int runPending();
    // Makes every sender look at its stop flag again.
    void wakeWaiters();

    bool onWindowThread() const { return std::this_thread::get_id() == windowThread_; }

private:
    void queue(std::function<void()> call);

    const std::thread::id windowThread_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::function<void()>> calls_;
    std::function<void()> wake_;
    std::uint64_t sent_ = 0;
    std::uint64_t answeredCount_ = 0;
};

}  // namespace knuspolin
