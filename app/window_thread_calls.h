#pragma once

#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

class QEvent;

namespace knuspolin {

// Calls from other threads (the wake-ups of the game's hand-over, the cues
// of other threads) to be run on the window thread. The call waits in a
// queue under our own lock, and Qt's event only wakes the window thread: so
// ThreadSanitizer sees every hand-over, which it cannot in Qt's own queue
// (Qt's locks are not instrumented). The wake-up event itself is made on the
// window thread, ready for the next post, for the same reason.
class WindowThreadCalls final : public QObject {
public:
    explicit WindowThreadCalls(QObject* parent = nullptr);
    ~WindowThreadCalls() override;
    WindowThreadCalls(const WindowThreadCalls&) = delete;
    WindowThreadCalls& operator=(const WindowThreadCalls&) = delete;

    // From any thread; the calls run in the order posted.
    void post(std::function<void()> call);

protected:
    void customEvent(QEvent* event) override;

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
    // The next wake-up, while none is on its way; Qt deletes it once delivered.
    QEvent* spareWake_ = nullptr;
};

}  // namespace knuspolin
