#include "platform/surface.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace knuspolin {
namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

std::uint32_t combine(RasterOp op, std::uint32_t dest, std::uint32_t src) {
    switch (op) {
        case RasterOp::Copy: return src;
        case RasterOp::Or: return dest | src;
        case RasterOp::And: return dest & src;
    }
    return src;
}

// Clips a transfer of w x h pixels between (sx, sy) of a source of size
// (sw, sh) and (dx, dy) of a destination of size (dw, dh) to both rasters.
// Returns false when nothing is left.
bool clipTransfer(int& dx, int& dy, int& w, int& h, int& sx, int& sy, int dw, int dh, int sw, int sh) {
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min({w, dw - dx, sw - sx});
    h = std::min({h, dh - dy, sh - sy});
    return w > 0 && h > 0;
}

}  // namespace

Surface::Surface(int width, int height) : image_(width, height, QImage::Format_RGB32) { image_.fill(0xFF000000u); }

Surface::Surface(const QImage& picture) : image_(picture.convertToFormat(QImage::Format_RGB32)) {}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y))[x] & kRgbMask;
}

void Surface::fill(std::uint32_t rgb) { image_.fill(0xFF000000u | (rgb & kRgbMask)); }

void Surface::blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy) {
    if (!clipTransfer(dx, dy, w, h, sx, sy, width(), height(), source.width(), source.height())) return;
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(image_.scanLine(dy + row)) + dx;
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.image_.constScanLine(sy + row)) + sx;
        switch (op) {
            case RasterOp::Copy: std::copy(in, in + w, out); break;
            case RasterOp::Or:
                for (int i = 0; i < w; ++i) out[i] |= in[i];
                break;
            case RasterOp::And:
                for (int i = 0; i < w; ++i) out[i] &= in[i] | ~kRgbMask;
                break;
        }
    }
}

void Surface::stretchBlit(RasterOp op, Rect dest, const Surface& source, Rect src) {
    if (dest.w <= 0 || dest.h <= 0 || src.w <= 0 || src.h <= 0) return;
    for (int row = 0; row < dest.h; ++row) {
        const int y = dest.y + row;
        if (y < 0 || y >= height()) continue;
        // Sample the source at the centre of each destination pixel.
        const int sy = src.y + static_cast<int>((2LL * row + 1) * src.h / (2LL * dest.h));
        if (sy < 0 || sy >= source.height()) continue;
        auto* out = reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.image_.constScanLine(sy));
        for (int col = 0; col < dest.w; ++col) {
            const int x = dest.x + col;
            if (x < 0 || x >= width()) continue;
            const int sx = src.x + static_cast<int>((2LL * col + 1) * src.w / (2LL * dest.w));
            if (sx < 0 || sx >= source.width()) continue;
            out[x] = 0xFF000000u | (combine(op, out[x], in[sx]) & kRgbMask);
        }
    }
}

void Surface::drawText(int x, int y, const QString& text) {
    QPainter painter(&image_);
    painter.setFont(font_);
    painter.setPen(textColour_);
    const QFontMetrics metrics(font_);
    painter.drawText(x, y + metrics.ascent(), text);
}

int Surface::textWidth(const QString& text) const { return QFontMetrics(font_).horizontalAdvance(text); }

}  // namespace knuspolin
