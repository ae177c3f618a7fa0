#pragma once

#include "platform/surface.h"

namespace knuspolin {

inline constexpr int kCellPx = 30;

// A picture drawn over something else: the figure on black (paint) and the
// same figure on white (mask). OR-ing the paint and then AND-ing the mask over
// a destination puts the figure's pixels in place and leaves the rest alone.
struct SpritePair {
    Surface paint;
    Surface mask;

    // The w x h block at (sx, sy) of both images, drawn at (dx, dy).
    void draw(Surface& dest, int dx, int dy, int w, int h, int sx, int sy) const {
        dest.blitPair(dx, dy, w, h, paint, mask, sx, sy);
    }

    // A 30 x 30 sheet cell addressed by its top-left corner.
    void drawCell(Surface& dest, int dx, int dy, int cellX, int cellY) const {
        draw(dest, dx, dy, kCellPx, kCellPx, cellX, cellY);
    }

    // The src rectangle of both images stretched over destRect.
    void drawScaled(Surface& dest, Rect destRect, Rect src) const {
        dest.stretchBlit(RasterOp::Or, destRect, paint, src);
        dest.stretchBlit(RasterOp::And, destRect, mask, src);
    }

    // Squeezed drawing: the cell 30 wide and h high, bottom-aligned in the
    // 30 x 30 place at (x, y), so it shrinks towards the bottom edge.
    void drawSqueezed(Surface& dest, int x, int y, int h, int cellX, int cellY) const {
        drawScaled(dest, Rect{x, y + kCellPx - h, kCellPx, h}, Rect{cellX, cellY, kCellPx, kCellPx});
    }

    // Centred scaling: the cell s x s in the middle of the 30 x 30 place at
    // (cx, cy), so it shrinks towards the centre.
    void drawCentred(Surface& dest, int cx, int cy, int s, int cellX, int cellY) const {
        const int inset = (kCellPx - s) / 2;
        drawScaled(dest, Rect{cx + inset, cy + inset, s, s}, Rect{cellX, cellY, kCellPx, kCellPx});
    }
};

}  // namespace knuspolin
