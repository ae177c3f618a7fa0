#pragma once

#include "maze/direction.h"
#include "maze/level_grid.h"
#include "platform/geometry.h"
#include "platform/sprite_pair.h"

#include <array>

namespace knuspolin {

// The figure the user steers. It moves in units of 3 pixels, 10 to a tile: at
// speed 1 it crosses a tile in 10 ticks, boosted at speed 2 in 5.
class Player {
public:
    static constexpr int kStepsPerTile = 10;
    static constexpr int kUnitPx = 3;
    static constexpr int kBoostTicks = 175;
    static constexpr int kMouthFrames = 10;
    static constexpr int kBoostBarHeightPx = 450;
    static constexpr int kRightBoostBarX = 870;
    // What tick() reports when the figure entered no tile.
    static constexpr TilePos kNoTileEntered{100, 100};

    enum TickMode : int { kDrawClosed = 0, kMove = 1, kDrawOnly = 2 };

    Player() { reset(); }

    // The figure's look and the boost bar; handed in, never loaded here.
    void selectSprites(SpritePair figure) { figure_ = std::move(figure); }
    void setBoostBarSprites(SpritePair bar) { boostBar_ = std::move(bar); }

    void reset();
    void setStart(int col, int row);
    void markWalkable(int row, int col);
    void place(int col, int row);
    void returnToStart();
    void setSpeed(int speed);
    void requestDirection(int d);

    // One step: way check, drawing, movement, position, mouth. Returns the
    // tile entered during this call, or (100, 100).
    TilePos tick(Surface& surface, int mode);

    void drawShrinking(Surface& surface, int h) const;
    void drawGrowing(Surface& surface, int s) const;

    // Where the figure is, for the ghosts' contact test; written by tick().
    PixelPos position() const { return position_; }
    // Nonzero where the figure may go; a tile outside the grid is never walkable.
    int walkable(int col, int row) const;

    int tileX = -1;
    int tileY = -1;
    int startX = -1;
    int startY = -1;
    int stepX = 0;
    int stepY = 0;
    int direction = kLeft;
    int pendingDirection = kNone;
    int mouthFrame = 0;
    int speed = 1;
    int boostTicks = 0;

private:
    void resetMotion();
    bool wayIsOpen() const;
    void drawBoostBars(Surface& surface, int mode);
    void takePendingTurn();
    void settle(TilePos& entered);
    PixelPos drawnAt() const;

    std::array<int, kGridCells> walkable_{};
    PixelPos position_{};
    SpritePair figure_;
    SpritePair boostBar_;
};

}  // namespace knuspolin
