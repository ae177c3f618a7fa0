#include "platform/surface.h"

#include "platform/glyph_strip.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace knuspolin {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Four pixels at a time; the compiler maps this onto whatever vector unit the
// machine has, or onto plain words.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

template <RasterOp op>
inline std::uint32_t combine(std::uint32_t dest, std::uint32_t src) {
    if constexpr (op == RasterOp::Copy) return src;
    if constexpr (op == RasterOp::Or) return dest | src;
    // Every pixel is opaque, so AND keeps the top byte of both.
    return dest & src;
}

// One row of an unscaled transfer between rows that do not overlap.
template <RasterOp op>
void combineRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict in, int w) {
    if constexpr (op == RasterOp::Copy) {
        std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
    } else {
        int i = 0;
        for (; i + 4 <= w; i += 4) {
            Pixels4 d, s;
            std::memcpy(&d, out + i, sizeof d);
            std::memcpy(&s, in + i, sizeof s);
            d = op == RasterOp::Or ? (d | s) : (d & s);
            std::memcpy(out + i, &d, sizeof d);
        }
        for (; i < w; ++i) out[i] = combine<op>(out[i], in[i]);
    }
}

// The same for a transfer within one surface, where the rows may overlap:
// like the platform's block transfer, it reads every source pixel before it
// is overwritten.
template <RasterOp op>
void combineOverlappingRow(std::uint32_t* out, const std::uint32_t* in, int w) {
    if constexpr (op == RasterOp::Copy) {
        std::memmove(out, in, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
    } else if (out <= in) {
        for (int i = 0; i < w; ++i) out[i] = combine<op>(out[i], in[i]);
    } else {
        for (int i = w - 1; i >= 0; --i) out[i] = combine<op>(out[i], in[i]);
    }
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

template <RasterOp op>
void blitRows(Surface& dest, int dx, int dy, int w, int h, const Surface& source, int sx, int sy) {
    if (&dest == &source) {
        // Overlapping rows: walk away from the rows still to be read.
        const bool upwards = dy > sy;
        for (int i = 0; i < h; ++i) {
            const int row = upwards ? h - 1 - i : i;
            combineOverlappingRow<op>(dest.row(dy + row) + dx, source.row(sy + row) + sx, w);
        }
        return;
    }
    if constexpr (op == RasterOp::Copy) {
        // Whole rows of equal surfaces are one block of memory.
        if (dx == 0 && sx == 0 && w == dest.width() && w == source.width() &&
            dest.image().bytesPerLine() == source.image().bytesPerLine()) {
            std::memcpy(dest.row(dy), source.row(sy), static_cast<std::size_t>(h) * dest.image().bytesPerLine());
            return;
        }
    }
    for (int row = 0; row < h; ++row) combineRow<op>(dest.row(dy + row) + dx, source.row(sy + row) + sx, w);
}

// Steps through src.x + (2c + 1) * src.w / (2 * dest.w) for c = first, first + 1, ...
// without a division per pixel.
class CentreSampler {
public:
    CentreSampler(int srcStart, int srcLength, int destLength, int first)
        : den_(2LL * destLength), stepWhole_((2LL * srcLength) / den_), stepRest_((2LL * srcLength) % den_) {
        const long long num = (2LL * first + 1) * srcLength;
        value_ = srcStart + num / den_;
        rest_ = num % den_;
    }
    long long value() const { return value_; }
    void next() {
        value_ += stepWhole_;
        rest_ += stepRest_;
        if (rest_ >= den_) {
            rest_ -= den_;
            ++value_;
        }
    }

private:
    long long den_;
    long long stepWhole_;
    long long stepRest_;
    long long value_ = 0;
    long long rest_ = 0;
};

template <RasterOp op>
void stretchRows(Surface& dest, Rect to, const Surface& source, Rect from) {
    // Destination columns and rows that lie inside the destination surface.
    const int c0 = std::max(0, -to.x);
    const int c1 = std::min(to.w, dest.width() - to.x);
    const int r0 = std::max(0, -to.y);
    const int r1 = std::min(to.h, dest.height() - to.y);
    if (c0 >= c1 || r0 >= r1) return;
    CentreSampler sy(from.y, from.h, to.h, r0);
    for (int r = r0; r < r1; ++r, sy.next()) {
        if (sy.value() < 0 || sy.value() >= source.height()) continue;
        const std::uint32_t* in = source.row(static_cast<int>(sy.value()));
        std::uint32_t* out = dest.row(to.y + r) + to.x;
        CentreSampler sx(from.x, from.w, to.w, c0);
        for (int c = c0; c < c1; ++c, sx.next()) {
            if (sx.value() < 0 || sx.value() >= source.width()) continue;
            out[c] = combine<op>(out[c], in[sx.value()]);
        }
    }
}

}  // namespace

Surface::Surface(int width, int height) : image_(width, height, QImage::Format_RGB32) { image_.fill(kOpaque); }

Surface::Surface(const QImage& picture) : image_(picture.convertToFormat(QImage::Format_RGB32)) {}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    return row(y)[x] & kRgbMask;
}

void Surface::fill(std::uint32_t rgb) { image_.fill(kOpaque | (rgb & kRgbMask)); }

void Surface::blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy) {
    if (!clipTransfer(dx, dy, w, h, sx, sy, width(), height(), source.width(), source.height())) return;
    switch (op) {
        case RasterOp::Copy: blitRows<RasterOp::Copy>(*this, dx, dy, w, h, source, sx, sy); break;
        case RasterOp::Or: blitRows<RasterOp::Or>(*this, dx, dy, w, h, source, sx, sy); break;
        case RasterOp::And: blitRows<RasterOp::And>(*this, dx, dy, w, h, source, sx, sy); break;
    }
}

void Surface::stretchBlit(RasterOp op, Rect dest, const Surface& source, Rect src) {
    if (dest.w <= 0 || dest.h <= 0 || src.w <= 0 || src.h <= 0 || isNull() || source.isNull()) return;
    if (&source == this) {
        // A stretch within one surface would read pixels it has already
        // written; going through a copy of the source keeps it exact.
        const Surface copy = source;
        stretchBlit(op, dest, copy, src);
        return;
    }
    switch (op) {
        case RasterOp::Copy: stretchRows<RasterOp::Copy>(*this, dest, source, src); break;
        case RasterOp::Or: stretchRows<RasterOp::Or>(*this, dest, source, src); break;
        case RasterOp::And: stretchRows<RasterOp::And>(*this, dest, source, src); break;
    }
}

void Surface::setFont(const QFont& font) {
    font_ = font;
    fontSet_ = true;
    rebuildGlyphs();
}

void Surface::setTextColor(QColor colour) {
    if (colour == textColour_) return;
    textColour_ = colour;
    if (fontSet_) rebuildGlyphs();
}

void Surface::rebuildGlyphs() {
    glyphs_.reset();
    if (GlyphStrip::canStamp(font_)) glyphs_ = std::make_shared<const GlyphStrip>(font_, textColour_);
}

void Surface::drawText(int x, int y, const QString& text) {
    if (glyphs_ && glyphs_->covers(QStringView(text))) {
        glyphs_->draw(*this, x, y, QStringView(text));
        return;
    }
    QPainter painter(&image_);
    painter.setFont(font_);
    painter.setPen(textColour_);
    painter.drawText(x, y + QFontMetrics(font_).ascent(), text);
}

void Surface::drawText(int x, int y, std::string_view latin1) {
    if (glyphs_ && glyphs_->covers(latin1)) {
        glyphs_->draw(*this, x, y, latin1);
        return;
    }
    drawText(x, y, QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())));
}

int Surface::textWidth(const QString& text) const {
    if (glyphs_ && glyphs_->covers(QStringView(text))) return glyphs_->textWidth(QStringView(text));
    return QFontMetrics(font_).horizontalAdvance(text);
}

int Surface::textWidth(std::string_view latin1) const {
    if (glyphs_ && glyphs_->covers(latin1)) return glyphs_->textWidth(latin1);
    return textWidth(QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())));
}

}  // namespace knuspolin
