#pragma once

#include "platform/sprite_pair.h"

namespace knuspolin {

// A picture of the game's resources (":/bitmaps/<id>.png") as a surface. A
// picture that is missing from the build gives a plain stand-in of the same
// size, so that nothing ever draws from an empty surface.
Surface loadPicture(int id);

// A sprite pair from its paint and mask pictures.
SpritePair loadSpritePair(int paintId, int maskId);

}  // namespace knuspolin
