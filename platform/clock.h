#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace knuspolin {

// The millisecond clock and the sleeps that game code waits with. Tests and
// the simulator replace it with a virtual clock, so waits take no real time.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
    virtual std::uint32_t nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
    // The same wait for the game thread, which a shut-down need not sit
    // out: none when stop is set already; a long one is cut short once stop
    // is set and wakeSleepers() called. Virtual time waits at once anyway.
    virtual void sleepMsUnless(int ms, const std::atomic<int>& stop) {
        (void)stop;
        sleepMs(ms);
    }
    // Call after setting a stop flag that someone may be sleeping on.
    virtual void wakeSleepers() {}
};

// Real time: the steady clock and real sleeps.
class SystemClock final : public Clock {
public:
    std::uint32_t nowMs() override;
    void sleepMs(int ms) override;
    void sleepMsUnless(int ms, const std::atomic<int>& stop) override;
    void wakeSleepers() override;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
};

// Virtual time: sleeping advances the clock at once. Safe to share between
// threads.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t startMs = 0) : now_(startMs) {}
    std::uint32_t nowMs() override;
    void sleepMs(int ms) override;
    void advance(int ms);

private:
    std::atomic<std::uint32_t> now_;
};

}  // namespace knuspolin
