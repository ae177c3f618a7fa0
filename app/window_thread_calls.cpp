#include "app/window_thread_calls.h"

#include <QCoreApplication>
#include <QEvent>

namespace knuspolin {

WindowThreadCalls::WindowThreadCalls(QObject* parent) : QObject(parent), spareWake_(new QEvent(QEvent::User)) {}

WindowThreadCalls::~WindowThreadCalls() { delete spareWake_; }

void WindowThreadCalls::post(std::function<void()> call) {
    std::scoped_lock lock(mutex_);
    calls_.push_back(std::move(call));
    if (spareWake_ == nullptr) return;  // a wake-up is on its way
    QCoreApplication::postEvent(this, std::exchange(spareWake_, nullptr));
}

// The event itself is not looked at: it carries nothing but the wake-up.
void WindowThreadCalls::customEvent(QEvent*) {
    std::vector<std::function<void()>> due;
    {
        std::scoped_lock lock(mutex_);
        due.swap(calls_);
        if (spareWake_ == nullptr) spareWake_ = new QEvent(QEvent::User);
    }
    for (const std::function<void()>& call : due) call();
}

}  // namespace knuspolin
