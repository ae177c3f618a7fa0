#include "actors/player.h"

namespace knuspolin {

void Player::reset() {
    resetMotion();
    walkable_.fill(0);
}

void Player::resetMotion() {
    direction = kLeft;
    pendingDirection = kNone;
    stepX = 0;
    stepY = 0;
    mouthFrame = 0;
    speed = 1;
    boostTicks = 0;
}

void Player::setStart(int col, int row) {
    tileX = startX = col;
    tileY = startY = row;
}

void Player::markWalkable(int row, int col) {
    if (isInsideGrid(col, row)) walkable_[row * kGridColumns + col] = 1;
}

int Player::walkable(int col, int row) const {
    return isInsideGrid(col, row) ? walkable_[row * kGridColumns + col] : 0;
}

void Player::place(int col, int row) {
    tileX = col;
    tileY = row;
    resetMotion();
}

void Player::returnToStart() { place(startX, startY); }

void Player::setSpeed(int newSpeed) {
    speed = newSpeed;
    boostTicks = 0;
}

void Player::requestDirection(int d) {
    const bool reversesHorizontally = (direction == kLeft && d == kRight) || (direction == kRight && d == kLeft);
    const bool reversesVertically = (direction == kUp && d == kDown) || (direction == kDown && d == kUp);
    const bool onTile = stepX == 0 && stepY == 0;
    if (reversesHorizontally || reversesVertically || onTile) {
        direction = d;  // a buffered turn survives a reversal
    } else {
        pendingDirection = d;
    }
}

// Between tiles the way is always open; on a tile only towards a walkable
// neighbour.
bool Player::wayIsOpen() const {
    if (stepX != 0 || stepY != 0) return true;
    return walkable(tileX + columnStep(direction), tileY + rowStep(direction)) != 0;
}

TilePos Player::tick(Surface& surface, int mode) {
    TilePos entered = kNoTileEntered;

    bool open = mode != kDrawClosed && wayIsOpen();
    if (!open) mouthFrame = 0;
    if (mode == kDrawOnly) open = false;

    if (speed == 2) drawBoostBars(surface, mode);

    // The figure is drawn where it was before this tick's step.
    const PixelPos at = drawnAt();
    figure_.drawCell(surface, at.x, at.y, mouthFrame * kCellPx, direction * kCellPx);

    if (open) {
        stepX += columnStep(direction) * speed;
        stepY += rowStep(direction) * speed;
    }
    position_ = PixelPos{tileX * kTilePx + stepX * kUnitPx, tileY * kTilePx + stepY * kUnitPx};

    settle(entered);

    if (mode == kMove && open) {
        if (direction == kLeft || direction == kUp) {
            mouthFrame -= speed;
            if (mouthFrame < 0) mouthFrame = kMouthFrames - 1;
        } else {
            mouthFrame += speed;
            if (mouthFrame > kMouthFrames - 1) mouthFrame = 0;
        }
    }
    return entered;
}

// The bars grow down both edges of the playfield with the boost time and
// reach the full height in the tick that ends the boost.
void Player::drawBoostBars(Surface& surface, int mode) {
    if (mode == kMove) ++boostTicks;
    const int h = boostTicks * kBoostBarHeightPx / kBoostTicks;
    boostBar_.draw(surface, 0, 0, kCellPx, h, 0, 0);
    boostBar_.draw(surface, kRightBoostBarX, 0, kCellPx, h, 0, 0);
    if (boostTicks == kBoostTicks) {
        boostTicks = 0;
        speed = 1;
    }
}

void Player::takePendingTurn() {
    if (pendingDirection == kNone) return;
    direction = pendingDirection;
    pendingDirection = kNone;
}

// Offsets that reach a whole tile move the figure onto it; a buffered turn is
// taken on every tile the figure reaches, without looking at the way.
void Player::settle(TilePos& entered) {
    if (stepX == 0 && isHorizontal(direction)) takePendingTurn();
    if (stepX >= kStepsPerTile || stepX <= -kStepsPerTile) {
        tileX += stepX > 0 ? 1 : -1;
        stepX = 0;
        entered = TilePos{tileX, tileY};
        takePendingTurn();
    }
    if (stepY == 0 && isVertical(direction)) takePendingTurn();
    if (stepY >= kStepsPerTile || stepY <= -kStepsPerTile) {
        tileY += stepY > 0 ? 1 : -1;
        stepY = 0;
        entered = TilePos{tileX, tileY};
        takePendingTurn();
    }
}

PixelPos Player::drawnAt() const {
    if (isHorizontal(direction)) return PixelPos{tileX * kTilePx + stepX * kUnitPx, tileY * kTilePx};
    return PixelPos{tileX * kTilePx, tileY * kTilePx + stepY * kUnitPx};
}

void Player::drawShrinking(Surface& surface, int h) const {
    figure_.drawSqueezed(surface, tileX * kTilePx + stepX * kUnitPx, tileY * kTilePx + stepY * kUnitPx, h,
                         mouthFrame * kCellPx, direction * kCellPx);
}

void Player::drawGrowing(Surface& surface, int s) const {
    figure_.drawCentred(surface, startX * kTilePx, startY * kTilePx, s, 0, 0);
}

}  // namespace knuspolin
