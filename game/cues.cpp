// Sound cues: every cue goes through playCue, which is silent while sound is
// off; only the sound command itself clicks through playCueAlways.
#include "game/game.h"

namespace knuspolin {

void Game::playCue(int cueId) {
    if (soundOn) services_.sound.play(cueId);
}

void Game::playCueAlways(int cueId) { services_.sound.play(cueId); }

}  // namespace knuspolin
