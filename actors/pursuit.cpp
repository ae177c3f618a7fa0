// How a ghost chooses its way. It decides only on arriving at a tile and
// looks no further than the four neighbours: it never turns back unless in a
// dead end, takes the only way on where there is one, and otherwise picks at
// random (wander) or, on every smartEvery-th decision, by the signs of the
// column and row differences to the player's last tile (pursuit; a frightened
// ghost flees instead).
#include "actors/ghost_group.h"

namespace knuspolin {
namespace {

// One draw between two directions: the lower number on an even draw.
int drawBetween(DirectionSet pair, Random& random) { return random.next() % 2 == 0 ? lowest(pair) : highest(pair); }

// A wander decision among three ways, by heading and r mod 3.
constexpr int kWanderAmongThree[4][3] = {
    {kLeft, kDown, kUp},     // heading left
    {kRight, kUp, kDown},    // heading right
    {kLeft, kRight, kUp},    // heading up
    {kLeft, kRight, kDown},  // heading down
};

DirectionSet waysTowards(int targetX, int targetY, int gx, int gy) {
    DirectionSet towards = 0;
    if (targetX < gx) towards |= bit(kLeft);
    if (targetX > gx) towards |= bit(kRight);
    if (targetY < gy) towards |= bit(kUp);
    if (targetY > gy) towards |= bit(kDown);
    return towards;
}

DirectionSet sidesOf(int h) { return isHorizontal(h) ? bit(kUp) | bit(kDown) : bit(kLeft) | bit(kRight); }

// Three ways (ahead and both sides), the ghost chasing the target.
int chaseAmongThree(int h, DirectionSet candidates, DirectionSet towards, Random& random) {
    const DirectionSet useful = candidates & towards;
    if (countOf(useful) == 1) return lowest(useful);
    if (countOf(useful) == 2) return drawBetween(useful, random);
    if (towards == 0) return isHorizontal(h) ? kDown : kRight;  // the target is the ghost's own tile
    return drawBetween(sidesOf(h), random);                     // the target lies straight behind
}

// Three ways, the frightened ghost fleeing from the target.
int fleeAmongThree(int h, int targetX, int targetY, int gx, int gy, Random& random) {
    const bool behind = (h == kLeft && targetX > gx) || (h == kRight && targetX < gx) || (h == kUp && targetY > gy) ||
                        (h == kDown && targetY < gy);
    if (behind) return h;
    if (isHorizontal(h) && targetY != gy) return targetY < gy ? kDown : kUp;
    if (isVertical(h) && targetX != gx) return targetX < gx ? kRight : kLeft;
    const bool onOwnTile = targetX == gx && targetY == gy;
    if (!onOwnTile) return drawBetween(sidesOf(h), random);  // the target lies straight ahead
    if (isHorizontal(h)) return kUp;
    return h == kUp ? kLeft : kRight;
}

}  // namespace

int GhostGroup::chooseDirection(int i, Random& random) {
    Ghost& g = ghosts_[i];
    const int h = g.direction;

    ++g.decisionCount;
    const bool pursuit = g.decisionCount >= smartEvery;
    if (pursuit) g.decisionCount = 0;

    // Arrive on the tile the offset has reached.
    g.tileX += columnStep(h);
    g.tileY += rowStep(h);
    g.stepX = 0;
    g.stepY = 0;
    const int gx = g.tileX;
    const int gy = g.tileY;

    const GhostWays ways = ghostWaysAt(map_, gx, gy, h, g.mayPassDoor);
    g.mayPassDoor = ways.mayPassDoor;
    const int count = countOf(ways.ways);
    if (count == 0) return kNone;              // walled in: the ghost stands from now on
    if (count == 1) return lowest(ways.ways);  // the only way on, or back out of a dead end
    if (!pursuit) {
        if (count == 2) return drawBetween(ways.ways, random);
        return kWanderAmongThree[h][random.next() % 3];
    }
    return pursue(g, ways.ways, gx, gy, random);
}

int GhostGroup::pursue(const Ghost& g, DirectionSet ways, int gx, int gy, Random& random) const {
    const DirectionSet towards = waysTowards(targetX, targetY, gx, gy);
    if (countOf(ways) == 2) {
        const DirectionSet useful = ways & towards;
        if (countOf(useful) == 1) return g.frightened ? lowest(ways & ~useful) : lowest(useful);
        return drawBetween(ways, random);
    }
    if (g.frightened) return fleeAmongThree(g.direction, targetX, targetY, gx, gy, random);
    return chaseAmongThree(g.direction, ways, towards, random);
}

}  // namespace knuspolin
