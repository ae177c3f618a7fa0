#pragma once

namespace knuspolin {

// Plays the game's sound cues by resource id, asynchronously: the call
// returns at once, and a new cue cuts off the one playing. Callable from any
// thread.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(int cueId) = 0;
};

}  // namespace knuspolin
