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

// The heading's name as the level tools print it: "left", "right", "up" or "down".
constexpr const char* directionName(int d) {
    constexpr const char* kNames[4] = {"left", "right", "up", "down"};
    return d >= kLeft && d <= kDown ? kNames[d] : "none";
}

// A set of the four headings: bit d set, direction d is in the set.
using DirectionSet = unsigned;

constexpr DirectionSet bit(int d) { return 1U << static_cast<unsigned>(d); }
constexpr bool contains(DirectionSet set, int d) { return (set & bit(d)) != 0; }

constexpr int countOf(DirectionSet set) {
    int n = 0;
    for (int d = kLeft; d <= kDown; ++d) n += contains(set, d) ? 1 : 0;
    return n;
}

// The lowest and the highest Direction number in the set; kNone for an empty set.
constexpr int lowest(DirectionSet set) {
    for (int d = kLeft; d <= kDown; ++d) {
        if (contains(set, d)) return d;
    }
    return kNone;
}

constexpr int highest(DirectionSet set) {
    for (int d = kDown; d >= kLeft; --d) {
        if (contains(set, d)) return d;
    }
    return kNone;
}

}  // namespace knuspolin
