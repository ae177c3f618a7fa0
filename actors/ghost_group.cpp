/*
 * Keeps the ghosts' state, filled by reset(), setMapCell() and addGhost() and then driven by
 * tick(). A ghost is drawn before it steps, so the picture shows the place it had before the move.
 * At offset 10 the next tick has chooseDirection() shift it to the new tile and zero the offsets.
 * Touching a frightened ghost sets eatenGhost, and tick() leaves that ghost out while the index
 * stands.
 */
#include "actors/ghost_group.h"

#include <cstdlib>

namespace knuspolin {

void GhostGroup::setSprites(SpritePair normal, SpritePair frightened) {
    normal_ = std::move(normal);
    frightenedSheet_ = std::move(frightened);
}

// Clears the unused slots too, because addGhost() leaves offsets, fright and decision count as it
// finds them. The target and smartEvery survive.
void GhostGroup::reset() {
    animFrame = 0;
    ghostCount = 0;
    frightMode = 0;
    eatenGhost = -1;
    frightTicks = 0;
    for (Ghost& g : ghosts_) {
        g.direction = kLeft;
        g.decisionCount = 0;
        g.stepX = 0;
        g.stepY = 0;
        g.frightened = 0;
    }
    map_.clear();
}

void GhostGroup::setMapCell(int row, int col, int value) { map_.set(col, row, value); }

int GhostGroup::mapCell(int col, int row) const { return map_.at(col, row); }

bool GhostGroup::addGhost(int col, int row, int startCode) {
    if (ghostCount >= kCapacity) return false;
    Ghost& g = ghosts_[ghostCount];
    g.tileX = g.homeX = col;
    g.tileY = g.homeY = row;
    // chooseDirection() rewrites mayPassDoor on the way; the home copy keeps the starting value
    // for resetToHomes().
    g.mayPassDoor = g.homeMayPassDoor = startMayPassDoor(startCode);
    g.direction = g.homeDirection = startHeading(startCode);
    ++ghostCount;
    return true;
}

void GhostGroup::setTarget(int col, int row) {
    targetX = col;
    targetY = row;
}

void GhostGroup::setFrightened(int on) {
    frightMode = on;
    frightTicks = 0;
    for (int i = 0; i < ghostCount; ++i) ghosts_[i].frightened = on;
}

void GhostGroup::resetToHomes() {
    animFrame = 0;
    for (int i = 0; i < ghostCount; ++i) {
        Ghost& g = ghosts_[i];
        // With zero offsets reachedTile() is false, so the ghost walks its first tile in the home
        // heading without a look at the map.
        g.stepX = g.stepY = g.decisionCount = 0;
        g.tileX = g.homeX;
        g.tileY = g.homeY;
        g.direction = g.homeDirection;
        g.mayPassDoor = g.homeMayPassDoor;
    }
}

// A higher level pursues more often: 3 gives 2, every second decision, and 4 gives 1, every
// decision.
void GhostGroup::setIntelligence(int level) { smartEvery = 5 - level; }

bool GhostGroup::reachedTile(const Ghost& g) const {
    return (std::abs(g.stepX) == kStepsPerTile && g.stepY == 0) || (g.stepX == 0 && std::abs(g.stepY) == kStepsPerTile);
}

PixelPos GhostGroup::drawnAt(const Ghost& g) const {
    if (isHorizontal(g.direction)) return PixelPos{g.tileX * kTilePx + g.stepX * kUnitPx, g.tileY * kTilePx};
    if (isVertical(g.direction)) return PixelPos{g.tileX * kTilePx, g.tileY * kTilePx + g.stepY * kUnitPx};
    return PixelPos{g.tileX * kTilePx, g.tileY * kTilePx};
}

int GhostGroup::tick(Surface& surface, int move, PixelPos playerPosition, Random& random) {
    if (move && frightMode) {
        ++frightTicks;
        // The 175th moving tick ends the fright before the ghosts move, so a contact in that same
        // tick already counts as caught.
        if (frightTicks == kFrightTicks) {
            frightMode = 0;
            for (int i = 0; i < ghostCount; ++i) ghosts_[i].frightened = 0;
            eatenGhost = -1;
        }
    }

    int result = kNoContact;
    for (int i = 0; i < ghostCount; ++i) {
        if (i == eatenGhost) continue;
        Ghost& g = ghosts_[i];
        // Offset 10 on one tile is the same place as offset 0 on the next, so
        // deciding here does not change where the ghost is drawn.
        if (reachedTile(g)) g.direction = chooseDirection(i, random);

        const PixelPos at = drawnAt(g);
        const SpritePair& sheet = g.frightened ? frightenedSheet_ : normal_;
        sheet.drawCell(surface, at.x, at.y, animFrame * kCellPx, (i % kColours) * kCellPx);

        // A tick that does not move the ghosts tests no contact: the frames
        // of a repaint or a sequence must not mark a ghost eaten that no
        // contact was ever sent for.
        if (!move) continue;
        // A heading of -1 adds 0 on both axes, so a walled-in ghost keeps offset 0 and makes no
        // further decision until it is sent home.
        g.stepX += columnStep(g.direction);
        g.stepY += rowStep(g.direction);

        const int gx = g.tileX * kTilePx + g.stepX * kUnitPx;
        const int gy = g.tileY * kTilePx + g.stepY * kUnitPx;
        // Both axes must be under the limit: 14 pixels apart touches, 15 does not.
        if (std::abs(gx - playerPosition.x) < kContactPx && std::abs(gy - playerPosition.y) < kContactPx) {
            // A later ghost overrides an earlier one's result.
            if (g.frightened) {
                eatenGhost = i;
                result = kGhostTouched;
            } else {
                result = kCaught;
            }
        }
    }
    if (move) animFrame = (animFrame + 1) % kAnimFrames;
    return result;
}

void GhostGroup::drawEatenGhost(Surface& surface, int h) {
    if (eatenGhost < 0 || eatenGhost >= ghostCount) return;
    Ghost& g = ghosts_[eatenGhost];
    frightenedSheet_.drawSqueezed(surface, g.tileX * kTilePx + g.stepX * kUnitPx, g.tileY * kTilePx + g.stepY * kUnitPx,
                                  h, animFrame * kCellPx, (eatenGhost % kColours) * kCellPx);
    // Only a call with exactly 5 ends the sequence; at other heights eatenGhost stays set.
    if (h == 5) {
        // Home again as a normal ghost, free to leave through a door once more.
        g.stepX = g.stepY = 0;
        g.tileX = g.homeX;
        g.tileY = g.homeY;
        // Not homeMayPassDoor as in resetToHomes(): even a ghost that started without door passage
        // has it after being eaten.
        g.mayPassDoor = 1;
        g.direction = g.homeDirection;
        g.frightened = 0;
        eatenGhost = -1;
    }
}

}  // namespace knuspolin
