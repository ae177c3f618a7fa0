#pragma once

#include "app/window_thread_calls.h"
#include "platform/sound_player.h"

#include <QObject>

#include <array>

class QSoundEffect;

namespace knuspolin {

// Plays the cues from the game's resources ("qrc:/sounds/<id>.wav") with one
// QSoundEffect per cue. QSoundEffect works only on the thread it lives on, so
// a cue asked for on another thread is handed to the GUI thread (see
// WindowThreadCalls); on the GUI thread it starts at once, also inside a
// blocking animation.
// Only one cue sounds at a time: a new one stops the one playing. Nothing ever
// waits for a cue to end, so a machine without an audio device stays silent
// and never hangs.
class QtSoundPlayer final : public QObject, public SoundPlayer {
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    ~QtSoundPlayer() override;

    void play(int cueId) override;

    // The cue started last on the GUI thread, -1 before the first; for tests.
    int lastStartedCue() const { return lastStarted_; }

private:
    void start(int cueId);

    struct Effect {
        int cueId = -1;
        QSoundEffect* effect = nullptr;  // owned as a child of this object
    };
    std::array<Effect, 11> effects_{};
    QSoundEffect* playing_ = nullptr;
    int lastStarted_ = -1;
    WindowThreadCalls fromOtherThreads_;
};

}  // namespace knuspolin
