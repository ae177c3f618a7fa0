/*
 * Carries calls to the window thread through one mutex-guarded list, which runPending empties
 * there. A sender takes a ticket, queues its call wrapped with that number, and sleeps until the
 * answered count reaches it or the stop flag is set. Neither calls nor the wake function run under
 * the mutex, so they may queue more.
 */
#include "game/hand_over.h"

namespace knuspolin {

void HandOver::setWake(std::function<void()> wake) {
    std::scoped_lock guard(mutex_);
    wake_ = std::move(wake);
}

void HandOver::queue(std::function<void()> call) {
    std::function<void()> wake;
    {
        std::scoped_lock guard(mutex_);
        const bool first = calls_.empty();
        calls_.push_back(std::move(call));
        if (first) wake = wake_;
    }
    if (wake) wake();
}

void HandOver::post(std::function<void()> call) { queue(std::move(call)); }

bool HandOver::send(std::function<void()> call, const std::atomic<int>& stop) {
    // Waiting here would block the very thread that has to run the call.
    if (onWindowThread()) {
        call();
        return true;
    }
    std::uint64_t ticket = 0;
    {
        std::scoped_lock guard(mutex_);
        ticket = ++sent_;
    }
    queue([this, ticket, call = std::move(call)] {
        call();
        {
            std::scoped_lock guard(mutex_);
            answeredCount_ = ticket;
        }
        answered_.notify_all();
    });
    std::unique_lock guard(mutex_);
    answered_.wait(guard, [&] { return answeredCount_ >= ticket || stop != 0; });
    return answeredCount_ >= ticket;
}

// Calls posted while these run wait for the next wake-up, behind what the
// window's queue got meanwhile (keys pressed during a sequence come first).
int HandOver::runPending() {
    std::vector<std::function<void()>> due;
    {
        std::scoped_lock guard(mutex_);
        due.swap(calls_);
    }
    for (const std::function<void()>& call : due) call();
    std::function<void()> wake;
    {
        std::scoped_lock guard(mutex_);
        if (!calls_.empty()) wake = wake_;
    }
    if (wake) wake();
    return static_cast<int>(due.size());
}

// Set the stop flag first. Taking the mutex closes a gap: a sender that has read the flag as unset
// but is not yet asleep would miss the notification.
void HandOver::wakeWaiters() {
    { std::scoped_lock guard(mutex_); }
    answered_.notify_all();
}

}  // namespace knuspolin
