#pragma once

#include "platform/sound_player.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace knuspolin {

// A cue's recording as its resource file holds it: 8-bit PCM, interleaved
// when stereo; empty samples when the file is missing or not such a file.
struct CueWave {
    int channels = 0;
    int rateHz = 0;
    QByteArray samples;
};
CueWave readCueWave(int cueId);

// Plays the cues from the game's resources (":/sounds/<id>.wav") on a sound
// thread of its own, which hands the sound server (PulseAudio, or PipeWire
// in its place) a few milliseconds at a time: a cue plays out whatever the
// window thread and the game thread are doing, and starts at once on either
// of them. (Qt's QSoundEffect is fed by the event loop of its thread: on the
// window thread a cue starved while the window slept inside a sequence, and
// even with that loop idle it cut short cues off.)
// Only one cue sounds at a time: a new one replaces the one playing, also
// the part of it already handed to the server. Nothing ever waits for a cue
// to end. Without a sound server every cue is silent and nothing is said
// about it. The thread runs from construction to destruction: make the
// player before the game starts up and end it after the game has shut down.
class PulseSoundPlayer final : public SoundPlayer {
public:
    PulseSoundPlayer();
    ~PulseSoundPlayer() override;
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    // From any thread; returns at once.
    void play(int cueId) override;

    // The cue started last, -1 before the first, also without a device; for tests.
    int lastStartedCue() const { return lastStarted_.load(); }

private:
    // A cue brought to the output's format: 16-bit stereo frames at the output's rate.
    struct Cue {
        int cueId = -1;
        std::vector<std::int16_t> frames;  // left, right, left, right, ...
    };

    void feed(const std::stop_token& stop, void* server);
    bool mixPiece(std::vector<std::int16_t>& piece);

    std::array<Cue, 11> cues_{};
    std::mutex mutex_;  // guards the four below, never held while the server is fed
    const Cue* playing_ = nullptr;
    std::size_t playedSamples_ = 0;
    bool replaced_ = false;  // a new cue, not yet handed to the server
    int leadLeft_ = 0;       // pieces of silence still to go before it
    std::atomic<int> lastStarted_ = -1;
    std::jthread thread_;  // last: it ends before the cues go away
};

}  // namespace knuspolin
