#pragma once

#include "platform/sound_player.h"

#include <memory>

namespace knuspolin {

// The game's sound player, the one this build was made with: PulseAudio's
// client library where the build found it, Qt Multimedia's QSoundEffect
// elsewhere (Windows). Make it on the window thread, before the game starts
// up, and end it after the game has shut down.
std::unique_ptr<SoundPlayer> makeSoundPlayer();

}  // namespace knuspolin
