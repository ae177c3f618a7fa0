#pragma once

#include "maze/level_grid.h"
#include "platform/sprite_pair.h"

#include <array>

namespace knuspolin {

// The level's large pills: their tiles in grid reading order, which of them
// are still there, and the turning animation they all share.
class PillField {
public:
    static constexpr int kCapacity = 15;
    static constexpr int kFrames = 10;

    PillField() { reset(); }

    void reset();
    // Appends a pill; returns false (and adds nothing) once 15 are held.
    bool add(int col, int row);
    int indexOf(int col, int row) const;
    // 1 if a pill still present lay on the tile (it is now eaten), else 0.
    int eatAt(int col, int row);

    // The pictures of the pill strip (normal or big size), ten 30 x 30 frames.
    void setStrip(SpritePair strip) { strip_ = std::move(strip); }
    // Draws every pill still present at the current frame; with advance set
    // the animation then moves on by one frame.
    void draw(Surface& dest, int advance);

    int frame() const { return frame_; }
    int count() const { return count_; }
    TilePos position(int i) const { return positions_[i]; }
    int present(int i) const { return present_[i]; }
    // Pills of this level not yet eaten.
    int presentCount() const;

private:
    int frame_ = 0;
    int count_ = 0;
    std::array<TilePos, kCapacity> positions_{};
    std::array<int, kCapacity> present_{};
    SpritePair strip_;
};

}  // namespace knuspolin
