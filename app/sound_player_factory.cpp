#include "app/sound_player_factory.h"

// app/CMakeLists.txt builds exactly one of the two players and says which.
#if defined(KNUSPOLIN_SOUND_PULSE)
#include "app/pulse_sound_player.h"
#else
#include "app/qt_sound_player.h"
#endif

namespace knuspolin {

std::unique_ptr<SoundPlayer> makeSoundPlayer() {
#if defined(KNUSPOLIN_SOUND_PULSE)
    return std::make_unique<PulseSoundPlayer>();
#else
    return std::make_unique<QtSoundPlayer>();
#endif
}

}  // namespace knuspolin
