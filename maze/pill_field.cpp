/*
 * Keeps the pills in parallel arrays, where slot i holds a pill's tile and its present flag and
 * the first count_ slots are in use. Eating clears the flag but keeps the slot, so indexes hold
 * until reset().
 */
#include "maze/pill_field.h"

namespace knuspolin {

void PillField::reset() {
    frame_ = 0;
    count_ = 0;
    // Set for all slots ahead of time, because add() writes only the tile.
    present_.fill(1);
}

bool PillField::add(int col, int row) {
    if (count_ >= kCapacity) return false;
    positions_[count_] = TilePos{col, row};
    ++count_;
    return true;
}

int PillField::indexOf(int col, int row) const {
    for (int i = 0; i < count_; ++i) {
        if (positions_[i] == TilePos{col, row}) return i;
    }
    return -1;
}

int PillField::eatAt(int col, int row) {
    const int i = indexOf(col, row);
    if (i == -1 || present_[i] == 0) return 0;
    present_[i] = 0;
    return 1;
}

void PillField::draw(Surface& dest, int advance) {
    for (int i = 0; i < count_; ++i) {
        if (!present_[i]) continue;
        const TilePos at = positions_[i];
        strip_.drawCell(dest, at.col * kTilePx, at.row * kTilePx, frame_ * kCellPx, 0);
    }
    if (advance) frame_ = (frame_ + 1) % kFrames;
}

int PillField::presentCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i) n += present_[i];
    return n;
}

}  // namespace knuspolin
