// The pictures the game keeps for the whole life of the window, and the two
// looks that the settings exchange.
#include "game/game.h"

#include "media/hud_font.h"
#include "media/picture_catalogue.h"
#include "media/pictures.h"

namespace knuspolin {

void Game::loadPictures() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    player.selectSprites(loadSpritePair(kPlayerFlatPaintId, kPlayerFlatMaskId));
    player.setBoostBarSprites(loadSpritePair(kBoostBarPaintId, kBoostBarMaskId));
    ghosts.setSprites(loadSpritePair(kGhostPaintId, kGhostMaskId),
                      loadSpritePair(kFrightenedGhostPaintId, kFrightenedGhostMaskId));
    pillField.setStrip(loadSpritePair(kLargePillPaintId, kLargePillMaskId));
    lifeIcon = loadSpritePair(kLifeIconPaintId, kLifeIconMaskId);

    // Both text surfaces draw the head-up row: red, with no box behind the text.
    const QFont font = hudFont();
    const QColor red = QColor::fromRgb(kHudTextRgb);
    for (Surface* surface : {&mazeDc, &backBufferDc}) {
        surface->setTextColor(red);
        surface->setFont(font);
    }
}

void Game::setLarge(int large) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    pillField.setStrip(large ? loadSpritePair(kBigLargePillPaintId, kBigLargePillMaskId)
                             : loadSpritePair(kLargePillPaintId, kLargePillMaskId));
}

void Game::selectPlayerSprites(int threeD) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    player.selectSprites(threeD ? loadSpritePair(kPlayerShadedPaintId, kPlayerShadedMaskId)
                                : loadSpritePair(kPlayerFlatPaintId, kPlayerFlatMaskId));
}

}  // namespace knuspolin
