#include "platform/surface.h"

#include "platform/glyph_strip.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace knuspolin {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
constexpr int kTile = Surface::kTrackedTilePx;
// A tile's identity: a serial number of the write that made its content,
// with the tile's index in its surface in the low bits.
constexpr int kTileIndexBits = 20;

// One count for every surface of the process, on either thread.
std::uint64_t newWriteSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed) << kTileIndexBits;
}

// Four pixels at a time; the compiler maps this onto whatever vector unit the
// machine has, or onto plain words.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

// The pixels of a surface as the transfers see them.
template <typename Pixel>
struct PixelRows {
    Pixel* bits;
    int stride;  // in pixels
    Pixel* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};
using Pixels = PixelRows<std::uint32_t>;
using ConstPixels = PixelRows<const std::uint32_t>;

Pixels writable(QImage& image) {
    return Pixels{reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<int>(image.bytesPerLine() / 4)};
}

ConstPixels readable(const QImage& image) {
    return ConstPixels{reinterpret_cast<const std::uint32_t*>(image.constBits()),
                       static_cast<int>(image.bytesPerLine() / 4)};
}

template <RasterOp op>
inline std::uint32_t combine(std::uint32_t dest, std::uint32_t src) {
    if constexpr (op == RasterOp::Copy) return src;
    if constexpr (op == RasterOp::Or) return dest | src;
    // Every pixel is opaque, so AND keeps the top byte of both.
    return dest & src;
}

template <RasterOp op>
inline Pixels4 combine4(Pixels4 dest, Pixels4 src) {
    if constexpr (op == RasterOp::Or) return dest | src;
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
            d = combine4<op>(d, s);
            std::memcpy(out + i, &d, sizeof d);
        }
        for (; i < w; ++i) out[i] = combine<op>(out[i], in[i]);
    }
}

// OR with paint, then AND with mask, in one pass over the row.
void pairRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict paint, const std::uint32_t* __restrict mask,
             int w) {
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        Pixels4 d, p, m;
        std::memcpy(&d, out + i, sizeof d);
        std::memcpy(&p, paint + i, sizeof p);
        std::memcpy(&m, mask + i, sizeof m);
        d = (d | p) & m;
        std::memcpy(out + i, &d, sizeof d);
    }
    for (; i < w; ++i) out[i] = (out[i] | paint[i]) & mask[i];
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

// Each run of tiles whose identity differs, row by row of its band.
void copyTilesThatDiffer(Pixels out, ConstPixels in, int width, int height, int columns,
                         std::span<const std::uint64_t> ids, std::span<const std::uint64_t> sourceIds) {
    const int rows = static_cast<int>(ids.size()) / columns;
    for (int tr = 0; tr < rows; ++tr) {
        const int top = tr * kTile;
        const int bottom = std::min(height, top + kTile);
        const std::size_t at = static_cast<std::size_t>(tr) * columns;
        for (int tc = 0; tc < columns;) {
            if (ids[at + tc] == sourceIds[at + tc]) {
                ++tc;
                continue;
            }
            const int first = tc;
            while (tc < columns && ids[at + tc] != sourceIds[at + tc]) ++tc;
            const int x0 = first * kTile;
            const std::size_t bytes =
                static_cast<std::size_t>(std::min(width, tc * kTile) - x0) * sizeof(std::uint32_t);
            for (int y = top; y < bottom; ++y) std::memcpy(out.row(y) + x0, in.row(y) + x0, bytes);
        }
    }
}

template <RasterOp op>
void blitRows(Pixels out, int dx, int dy, int w, int h, ConstPixels in, int sx, int sy, bool sameSurface) {
    if (sameSurface) {
        // Overlapping rows: walk away from the rows still to be read.
        const bool upwards = dy > sy;
        for (int i = 0; i < h; ++i) {
            const int row = upwards ? h - 1 - i : i;
            combineOverlappingRow<op>(out.row(dy + row) + dx, in.row(sy + row) + sx, w);
        }
        return;
    }
    if constexpr (op == RasterOp::Copy) {
        // Whole rows of equal strides are one block of memory.
        if (dx == 0 && sx == 0 && w == out.stride && w == in.stride) {
            std::memcpy(out.row(dy), in.row(sy), static_cast<std::size_t>(h) * w * sizeof(std::uint32_t));
            return;
        }
    }
    for (int row = 0; row < h; ++row) combineRow<op>(out.row(dy + row) + dx, in.row(sy + row) + sx, w);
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

// Destination columns c0 .. c1 - 1 and rows r0 .. r1 - 1 of the rectangle to.
template <RasterOp op>
void stretchRows(Pixels out, Rect to, int c0, int c1, int r0, int r1, ConstPixels in, Size source, Rect from) {
    CentreSampler sy(from.y, from.h, to.h, r0);
    for (int r = r0; r < r1; ++r, sy.next()) {
        if (sy.value() < 0 || sy.value() >= source.h) continue;
        const std::uint32_t* src = in.row(static_cast<int>(sy.value()));
        std::uint32_t* dst = out.row(to.y + r) + to.x;
        CentreSampler sx(from.x, from.w, to.w, c0);
        for (int c = c0; c < c1; ++c, sx.next()) {
            if (sx.value() < 0 || sx.value() >= source.w) continue;
            dst[c] = combine<op>(dst[c], src[sx.value()]);
        }
    }
}

}  // namespace

Surface::Surface(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(kOpaque);
    trackTiles();
}

Surface::Surface(const QImage& picture) : image_(picture.convertToFormat(QImage::Format_RGB32)) { trackTiles(); }

QImage& Surface::image() {
    renewAllTiles();
    return image_;
}

std::uint32_t* Surface::row(int y) {
    renewTiles(0, y, width(), 1);
    return reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    return row(y)[x] & kRgbMask;
}

void Surface::fill(std::uint32_t rgb) {
    image_.fill(kOpaque | (rgb & kRgbMask));
    renewAllTiles();
}

void Surface::blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy) {
    if (!clipTransfer(dx, dy, w, h, sx, sy, width(), height(), source.width(), source.height())) return;
    const bool same = &source == this;
    const Pixels out = writable(image_);
    const ConstPixels in = same ? ConstPixels{out.bits, out.stride} : readable(source.image_);
    switch (op) {
        case RasterOp::Copy:
            // The whole of an equal surface, as each tick copies the maze
            // background: a tile whose identity is the source tile's already
            // holds its pixels, and only the others are copied.
            if (!same && dx == 0 && dy == 0 && sx == 0 && sy == 0 && size() == Size{w, h} && source.size() == size()) {
                copyTilesThatDiffer(out, in, width(), height(), tileColumns_, tileIds_, source.tileIds_);
                std::copy(source.tileIds_.begin(), source.tileIds_.end(), tileIds_.begin());
                return;
            }
            blitRows<RasterOp::Copy>(out, dx, dy, w, h, in, sx, sy, same);
            if (same) {
                renewTiles(dx, dy, w, h);
            } else {
                inheritTiles(dx, dy, w, h, source, sx, sy);
            }
            return;
        case RasterOp::Or: blitRows<RasterOp::Or>(out, dx, dy, w, h, in, sx, sy, same); break;
        case RasterOp::And: blitRows<RasterOp::And>(out, dx, dy, w, h, in, sx, sy, same); break;
    }
    renewTiles(dx, dy, w, h);
}

void Surface::blitPair(int dx, int dy, int w, int h, const Surface& paint, const Surface& mask, int sx, int sy) {
    if (paint.size() != mask.size() || &paint == this || &mask == this) {
        blit(RasterOp::Or, dx, dy, w, h, paint, sx, sy);
        blit(RasterOp::And, dx, dy, w, h, mask, sx, sy);
        return;
    }
    if (!clipTransfer(dx, dy, w, h, sx, sy, width(), height(), paint.width(), paint.height())) return;
    const Pixels out = writable(image_);
    const ConstPixels p = readable(paint.image_);
    const ConstPixels m = readable(mask.image_);
    for (int row = 0; row < h; ++row) pairRow(out.row(dy + row) + dx, p.row(sy + row) + sx, m.row(sy + row) + sx, w);
    renewTiles(dx, dy, w, h);
}

void Surface::stretchBlit(RasterOp op, Rect dest, const Surface& source, Rect src) {
    if (dest.w <= 0 || dest.h <= 0 || src.w <= 0 || src.h <= 0 || isNull() || source.isNull()) return;
    // Destination columns and rows that lie inside this surface.
    const int c0 = std::max(0, -dest.x);
    const int c1 = std::min(dest.w, width() - dest.x);
    const int r0 = std::max(0, -dest.y);
    const int r1 = std::min(dest.h, height() - dest.y);
    if (c0 >= c1 || r0 >= r1) return;
    // A stretch within one surface would read pixels it has already written;
    // reading from a copy keeps it exact.
    const QImage copy = &source == this ? image_.copy() : QImage();
    const Pixels out = writable(image_);
    const ConstPixels in = readable(&source == this ? copy : source.image_);
    switch (op) {
        case RasterOp::Copy: stretchRows<RasterOp::Copy>(out, dest, c0, c1, r0, r1, in, source.size(), src); break;
        case RasterOp::Or: stretchRows<RasterOp::Or>(out, dest, c0, c1, r0, r1, in, source.size(), src); break;
        case RasterOp::And: stretchRows<RasterOp::And>(out, dest, c0, c1, r0, r1, in, source.size(), src); break;
    }
    renewTiles(dest.x + c0, dest.y + r0, c1 - c0, r1 - r0);
}

void Surface::trackTiles() {
    tileColumns_ = (width() + kTile - 1) / kTile;
    tileRows_ = (height() + kTile - 1) / kTile;
    tileIds_.assign(static_cast<std::size_t>(tileColumns_) * tileRows_, 0);
    repeated_.valid = false;
    renewAllTiles();
}

// The rectangle lies inside the surface.
void Surface::renewTiles(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const std::uint64_t serial = newWriteSerial();
    for (int tr = y / kTile; tr <= (y + h - 1) / kTile; ++tr) {
        for (int tc = x / kTile; tc <= (x + w - 1) / kTile; ++tc) {
            const int index = tr * tileColumns_ + tc;
            tileIds_[index] = serial | static_cast<std::uint64_t>(index);
        }
    }
}

void Surface::renewAllTiles() { renewTiles(0, 0, width(), height()); }

// After a copy of the block (already clipped) from another surface: a tile
// that the block covers whole, from the same place of a source tile of the
// same size, holds exactly that source tile's content.
void Surface::inheritTiles(int dx, int dy, int w, int h, const Surface& source, int sx, int sy) {
    if ((dx - sx) % kTile != 0 || (dy - sy) % kTile != 0) {
        renewTiles(dx, dy, w, h);
        return;
    }
    // The whole of an equal surface, as each tick copies the maze background.
    if (dx == 0 && dy == 0 && sx == 0 && sy == 0 && size() == Size{w, h} && source.size() == size()) {
        std::copy(source.tileIds_.begin(), source.tileIds_.end(), tileIds_.begin());
        return;
    }
    const int surfaceW = width(), surfaceH = height(), sourceW = source.width(), sourceH = source.height();
    std::uint64_t serial = 0;
    for (int tr = dy / kTile; tr <= (dy + h - 1) / kTile; ++tr) {
        const int top = tr * kTile;
        const int tileH = std::min(kTile, surfaceH - top);
        const int sourceRow = (top - dy + sy) / kTile;
        const bool rowsCovered = top >= dy && top + tileH <= dy + h;
        const bool rowsMatch = rowsCovered && std::min(kTile, sourceH - sourceRow * kTile) == tileH;
        for (int tc = dx / kTile; tc <= (dx + w - 1) / kTile; ++tc) {
            const int left = tc * kTile;
            const int tileW = std::min(kTile, surfaceW - left);
            const int sourceCol = (left - dx + sx) / kTile;
            const int index = tr * tileColumns_ + tc;
            const bool covered = rowsMatch && left >= dx && left + tileW <= dx + w &&
                                 std::min(kTile, sourceW - sourceCol * kTile) == tileW;
            if (covered) {
                tileIds_[index] = source.tileIds_[sourceRow * source.tileColumns_ + sourceCol];
            } else {
                if (serial == 0) serial = newWriteSerial();
                tileIds_[index] = serial | static_cast<std::uint64_t>(index);
            }
        }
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
    {
        QPainter painter(&image_);
        painter.setFont(font_);
        painter.setPen(textColour_);
        painter.drawText(x, y + QFontMetrics(font_).ascent(), text);
    }
    renewAllTiles();
}

void Surface::drawText(int x, int y, std::string_view latin1) {
    if (glyphs_ && glyphs_->covers(latin1)) {
        glyphs_->draw(*this, x, y, latin1);
        return;
    }
    drawText(x, y, QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())));
}

void Surface::drawRepeatedText(int x, int y, std::string_view latin1) {
    RepeatedText& last = repeated_;
    if (!glyphs_ || !glyphs_->covers(latin1) || latin1.size() > last.text.size()) {
        last.valid = false;
        drawText(x, y, latin1);
        return;
    }
    for (std::vector<std::uint64_t>* ids : {&last.before, &last.after, &last.scratch}) ids->reserve(tileIds_.size());
    last.scratch.assign(tileIds_.begin(), tileIds_.end());
    glyphs_->draw(*this, x, y, latin1);
    // Every tile the text touched has a new identity now.
    bool same = last.valid && last.x == x && last.y == y && last.glyphs == glyphs_ &&
                std::string_view(last.text.data(), last.length) == latin1 && last.before.size() == tileIds_.size();
    for (std::size_t i = 0; same && i < tileIds_.size(); ++i) {
        if (tileIds_[i] != last.scratch[i] && last.scratch[i] != last.before[i]) same = false;
    }
    if (same) {
        for (std::size_t i = 0; i < tileIds_.size(); ++i) {
            if (tileIds_[i] != last.scratch[i]) tileIds_[i] = last.after[i];
        }
    }
    last.before.swap(last.scratch);
    last.after.assign(tileIds_.begin(), tileIds_.end());
    last.valid = true;
    last.x = x;
    last.y = y;
    last.length = latin1.size();
    std::copy(latin1.begin(), latin1.end(), last.text.begin());
    last.glyphs = glyphs_;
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
