#pragma once

// The head-up row over tile row 0: the level caption on the left, the life
// icons from the middle, the score on the right, all at y 0. The maze
// background, the tick and the life animations all place their pieces here.
#include "platform/geometry.h"

#include <algorithm>

namespace knuspolin::hud {

inline constexpr int kCaptionX = 30;      // the caption's left edge
inline constexpr int kScoreRightX = 870;  // the score's right edge

inline constexpr int kLifeIconsX = 450;
inline constexpr int kLifeIconStepPx = 20;  // neighbouring icons overlap by 10 pixels
inline constexpr int kLifeIconSizePx = 30;
inline constexpr int kMaxLifeIcons = 12;
inline constexpr Rect kLifeIconCell{0, 0, kLifeIconSizePx, kLifeIconSizePx};
// The tiles under the icon area x 450..749.
inline constexpr int kLifeTilesFirstCol = 15;
inline constexpr int kLifeTilesLastCol = 24;

// How many icons the row shows for the spare lives.
constexpr int shownLifeIcons(int lives) { return std::clamp(lives, 0, kMaxLifeIcons); }

// The left edge of the icon at place i, counted from 0.
constexpr int lifeIconX(int place) { return kLifeIconsX + kLifeIconStepPx * place; }

// The icon drawn at side 2k, centred on its place at x: the growing and the
// shrinking icon.
constexpr Rect lifeIconSquare(int x, int k) {
    const int inset = (kLifeIconSizePx - 2 * k) / 2;
    return Rect{x + inset, inset, 2 * k, 2 * k};
}

}  // namespace knuspolin::hud
