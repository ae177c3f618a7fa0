#pragma once

#include "maze/direction.h"
#include "maze/ghost_map.h"
#include "maze/level_grid.h"
#include "maze/start_codes.h"
#include "maze/tile_alphabet.h"
#include "platform/geometry.h"
#include "platform/random.h"
#include "platform/sprite_pair.h"

#include <array>

namespace knuspolin {

// One ghost of the group. Offsets are in units of 3 pixels along the axis of
// motion; the other offset is 0.
struct Ghost {
    int tileX = 0;
    int tileY = 0;
    int stepX = 0;
    int stepY = 0;
    int direction = kLeft;  // -1: standing for good
    int homeX = 0;
    int homeY = 0;
    int homeDirection = kLeft;
    int mayPassDoor = 0;
    int homeMayPassDoor = 0;
    int frightened = 0;
    int decisionCount = 0;
};

// All ghosts of the level, with their own map of the maze (wall, open, door),
// the fright mode a large pill starts and the ghost being eaten.
class GhostGroup {
public:
    static constexpr int kCapacity = kMaxGhosts;
    static constexpr int kStepsPerTile = 10;
    static constexpr int kUnitPx = 3;
    static constexpr int kFrightTicks = 175;
    static constexpr int kAnimFrames = 10;
    static constexpr int kColours = 4;
    // Top-left corners closer than this on both axes touch.
    static constexpr int kContactPx = 15;
    // Start codes from 10 up head out at once and get no door passage.
    static constexpr int kNoDoorPassCode = kNoDoorPassOffset;

    enum CollisionCode : int { kNoContact = 0, kCaught = 1, kGhostTouched = -1 };

    GhostGroup() { reset(); }

    // The normal and the frightened sheets; handed in, never loaded here.
    void setSprites(SpritePair normal, SpritePair frightened);

    void reset();
    void setMapCell(int row, int col, int value);
    // Adds a ghost; returns false (and adds nothing) once 15 are held.
    bool addGhost(int col, int row, int startCode);
    void setTarget(int col, int row);
    void setFrightened(int on);
    void resetToHomes();
    void setIntelligence(int level);

    // Runs the fright timer, lets ghosts that reached a tile decide, draws
    // every ghost, moves it when move is 1 and tests it against the player.
    // Returns the collision code: 0, 1 (caught) or -1 (a frightened ghost).
    int tick(Surface& surface, int move, PixelPos playerPosition, Random& random);
    void drawEatenGhost(Surface& surface, int h);

    // The new heading of ghost i, which has just reached a tile, or -1 when it
    // has no way at all. Draws from random only for a random choice.
    int chooseDirection(int i, Random& random);

    // 0 wall, 1 open, 2 door; a tile outside the grid is wall.
    int mapCell(int col, int row) const;
    const Ghost& ghost(int i) const { return ghosts_[i]; }
    Ghost& ghost(int i) { return ghosts_[i]; }

    int ghostCount = 0;
    int animFrame = 0;
    int frightMode = 0;
    int frightTicks = 0;
    int eatenGhost = -1;
    int targetX = 0;
    int targetY = 0;
    int smartEvery = 2;

private:
    bool reachedTile(const Ghost& g) const;
    PixelPos drawnAt(const Ghost& g) const;
    int pursue(const Ghost& g, DirectionSet ways, int gx, int gy, Random& random) const;

    std::array<Ghost, kCapacity> ghosts_{};
    GhostMap map_;
    SpritePair normal_;
    SpritePair frightenedSheet_;
};

}  // namespace knuspolin
