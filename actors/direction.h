#pragma once

namespace knuspolin {

// Headings: 0 left, 1 right, 2 up, 3 down; -1 for none (no pending turn, a
// standing ghost, no way at all).
enum Direction : int { kNone = -1, kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

constexpr int reverseOf(int d) {
    switch (d) {
        case kLeft: return kRight;
        case kRight: return kLeft;
        case kUp: return kDown;
        case kDown: return kUp;
        default: return kNone;
    }
}

constexpr bool isHorizontal(int d) { return d == kLeft || d == kRight; }
constexpr bool isVertical(int d) { return d == kUp || d == kDown; }

// Column and row step of one tile in direction d.
constexpr int columnStep(int d) { return d == kLeft ? -1 : d == kRight ? 1 : 0; }
constexpr int rowStep(int d) { return d == kUp ? -1 : d == kDown ? 1 : 0; }

}  // namespace knuspolin
