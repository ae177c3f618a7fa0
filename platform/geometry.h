#pragma once

namespace knuspolin {

// A rectangle in pixels: left, top, width, height.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend constexpr bool operator==(Rect, Rect) = default;
};

struct Size {
    int w = 0;
    int h = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// A point on the 900 x 450 playfield, in pixels.
struct PixelPos {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(PixelPos, PixelPos) = default;
};

}  // namespace knuspolin
