#pragma once

// A PulseAudio server of the test's own, with one null sink, and a recorder
// of what that sink plays, for checking cues as a player hears them. The
// server and its folder belong to one test program, so that tests run side by
// side never hear each other.
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace knuspolin::testing {

using SteadyTime = std::chrono::steady_clock::time_point;

// What the sink played: mono samples, and when each piece of them arrived.
struct Recording {
    static constexpr int kRateHz = 48000;
    struct Piece {
        SteadyTime arrived;
        std::int64_t samplesSoFar;  // at its end
    };
    std::vector<std::int16_t> samples;
    std::vector<Piece> pieces;

    // The sample that was playing at moment t. A sample never arrives before
    // it was played, so the pieces that arrived soonest after they were
    // played, near t, place it best: near, because the server may drop
    // samples when it is busy.
    std::int64_t sampleAt(SteadyTime t) const;
};

class SoundServer {
public:
    // Starts the daemon in a fresh folder and waits until it answers; says
    // in failure() why not.
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool running() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }
    // "unix:<folder>/native": for PULSE_SERVER, before Qt first looks for a device.
    QString address() const;

private:
    bool waitUntilAnswering();

    QTemporaryDir folder_;
    pid_t daemon_ = -1;
    QString failure_;
};

// Records the sink's monitor with parecord from start to stop(); a thread of
// its own reads it, noting when each piece arrived, which places the samples
// on the steady clock: a sample is never delivered before it was played.
class SinkRecorder {
public:
    explicit SinkRecorder(const SoundServer& server);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Waits until the first samples arrived; false when none came.
    bool waitUntilRecording();
    Recording stop();

private:
    void read(int fd);

    pid_t recorder_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<char> bytes_;  // s16le, as parecord writes them
    std::vector<Recording::Piece> pieces_;
};

}  // namespace knuspolin::testing
