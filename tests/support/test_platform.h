#pragma once

#include "game/game.h"
#include "platform/null_services.h"
#include "support/recording_sound.h"
#include "support/scripted_random.h"

namespace knuspolin::testing {

// The services a Game needs in a test: virtual time, a scripted window-thread
// generator, recorded cues and a window that answers everything with OK.
struct TestPlatform {
    VirtualClock clock;
    ScriptedRandom windowRandom{7};
    RecordingSoundPlayer sound;
    NullShell shell;

    GameServices services() { return GameServices{clock, windowRandom, sound, shell}; }
};

}  // namespace knuspolin::testing
