#pragma once

#include "platform/surface.h"

#include <random>

namespace knuspolin::testing {

// A surface of random colours, so that every pixel differs from its neighbours.
inline Surface noiseSurface(int w, int h, std::mt19937& rng) {
    Surface s(w, h);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) s.row(y)[x] = 0xFF000000u | colour(rng);
    }
    return s;
}

inline Surface solidSurface(int w, int h, std::uint32_t rgb) {
    Surface s(w, h);
    s.fill(rgb);
    return s;
}

// Pixels that differ between two surfaces of the same size.
inline int differingPixels(const Surface& a, const Surface& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

}  // namespace knuspolin::testing
