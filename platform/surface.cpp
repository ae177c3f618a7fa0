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
// No tile ever has this identity: every write's serial starts at 1.
constexpr std::uint64_t kNoIdentity = 0;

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

// Each run of tiles whose identity differs from the source's, row by row of
// its band, unless keep(tile index) says the tile stays as it is; the tiles
// copied take on the source's identities.
template <typename Keep>
void copyTilesThatDiffer(Pixels out, ConstPixels in, int width, int height, int columns, std::span<std::uint64_t> ids,
                         std::span<const std::uint64_t> sourceIds, Keep&& keep) {
    const int rows = static_cast<int>(ids.size()) / columns;
    const auto copies = [&](std::size_t i) { return ids[i] != sourceIds[i] && !keep(static_cast<int>(i)); };
    for (int tr = 0; tr < rows; ++tr) {
        const int top = tr * kTile;
        const int bottom = std::min(height, top + kTile);
        const std::size_t at = static_cast<std::size_t>(tr) * columns;
        // Each tile is looked at once: keep may note what it kept.
        for (int tc = 0; tc < columns; ++tc) {
            while (tc < columns && !copies(at + tc)) ++tc;
            if (tc == columns) break;
            const int first = tc;
            do {
                ids[at + tc] = sourceIds[at + tc];
                ++tc;
            } while (tc < columns && copies(at + tc));
            const int x0 = first * kTile;
            const std::size_t bytes =
                static_cast<std::size_t>(std::min(width, tc * kTile) - x0) * sizeof(std::uint32_t);
            for (int y = top; y < bottom; ++y) std::memcpy(out.row(y) + x0, in.row(y) + x0, bytes);
        }
    }
}

// The part of a that lies in b.
Rect intersected(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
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
    restoreUnderText();
    repeated_.valid = false;
    renewAllTiles();
    return image_;
}

std::uint32_t* Surface::row(int y) {
    beforeWrite(0, y, width(), 1);
    renewTiles(0, y, width(), 1);
    return reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    return row(y)[x] & kRgbMask;
}

void Surface::fill(std::uint32_t rgb) {
    restoreUnderText();
    image_.fill(kOpaque | (rgb & kRgbMask));
    renewAllTiles();
}

void Surface::blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy) {
    if (!clipTransfer(dx, dy, w, h, sx, sy, width(), height(), source.width(), source.height())) return;
    const bool same = &source == this;
    // Within one surface the source must not show the repeated text either.
    if (same) {
        restoreUnderText();
    } else {
        beforeWrite(dx, dy, w, h);
    }
    const Pixels out = writable(image_);
    const ConstPixels in = same ? ConstPixels{out.bits, out.stride} : readable(source.image_);
    switch (op) {
        case RasterOp::Copy:
            // The whole of an equal surface, as each tick copies the maze
            // background: a tile whose identity is the source tile's already
            // holds its pixels, and only the others are copied.
            if (!same && dx == 0 && dy == 0 && sx == 0 && sy == 0 && size() == Size{w, h} && source.size() == size()) {
                copyTilesThatDiffer(out, in, width(), height(), tileColumns_, tileIds_, source.tileIds_,
                                    [](int) { return false; });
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
    beforeWrite(dx, dy, w, h);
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
    if (&source == this) {
        restoreUnderText();
    } else {
        beforeWrite(dest.x + c0, dest.y + r0, c1 - c0, r1 - r0);
    }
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
    repeated_.cols = repeated_.rows = 0;
    repeated_.keptCount = 0;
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
    restoreUnderText();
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
        restoreUnderText();
        last.valid = false;
        drawText(x, y, latin1);
        return;
    }
    const bool same = last.valid && last.x == x && last.y == y && last.glyphs == glyphs_ &&
                      std::string_view(last.text.data(), last.length) == latin1;
    if (!same) {
        restoreUnderText();
        startRepeatedText(x, y, latin1);
        return;
    }
    // The tiles copyBackground left show this text already.
    std::fill(last.kept.begin(), last.kept.end(), std::uint8_t{0});
    last.keptCount = 0;
    const int boxTiles = last.cols * last.rows;
    bool shown = true;
    for (int b = 0; b < boxTiles; ++b) {
        const std::uint64_t id = tileIds_[tileOfBox(b)];
        if (id == last.after[b]) continue;
        shown = false;
        // Something else lies under the text now: the text goes over that.
        if (id != last.before[b]) {
            last.before[b] = id;
            last.after[b] = kNoIdentity;  // known once the text is over it
            saveUnder(b);
        }
    }
    if (shown) return;
    glyphs_->draw(*this, x, y, latin1);
    for (int b = 0; b < boxTiles; ++b) {
        std::uint64_t& id = tileIds_[tileOfBox(b)];
        if (last.after[b] == kNoIdentity) {
            last.after[b] = id;
        } else {
            id = last.after[b];
        }
    }
}

// A text not drawn at the previous call: what lies under its tiles is kept,
// then it is drawn.
void Surface::startRepeatedText(int x, int y, std::string_view latin1) {
    RepeatedText& last = repeated_;
    last.valid = true;
    last.x = x;
    last.y = y;
    last.length = latin1.size();
    std::copy(latin1.begin(), latin1.end(), last.text.begin());
    last.glyphs = glyphs_;
    last.keptCount = 0;
    const Rect ink = intersected(glyphs_->inkBounds(x, y, latin1), Rect{0, 0, width(), height()});
    if (ink.w == 0) {
        last.cols = last.rows = 0;
        last.area = Rect{};
        glyphs_->draw(*this, x, y, latin1);
        return;
    }
    last.col0 = ink.x / kTile;
    last.row0 = ink.y / kTile;
    last.cols = (ink.x + ink.w - 1) / kTile - last.col0 + 1;
    last.rows = (ink.y + ink.h - 1) / kTile - last.row0 + 1;
    last.area = intersected(Rect{last.col0 * kTile, last.row0 * kTile, last.cols * kTile, last.rows * kTile},
                            Rect{0, 0, width(), height()});
    const int boxTiles = last.cols * last.rows;
    // Room for a text across the whole surface, so that a growing score does
    // not allocate again.
    for (std::vector<std::uint64_t>* ids : {&last.before, &last.after}) ids->reserve(tileIds_.size());
    last.kept.reserve(tileIds_.size());
    last.under.reserve(static_cast<std::size_t>(width()) * last.area.h);
    last.before.resize(static_cast<std::size_t>(boxTiles));
    last.after.resize(static_cast<std::size_t>(boxTiles));
    last.kept.assign(static_cast<std::size_t>(boxTiles), 0);
    last.under.resize(static_cast<std::size_t>(last.area.w) * last.area.h);
    for (int b = 0; b < boxTiles; ++b) {
        last.before[b] = tileIds_[tileOfBox(b)];
        saveUnder(b);
    }
    glyphs_->draw(*this, x, y, latin1);
    for (int b = 0; b < boxTiles; ++b) last.after[b] = tileIds_[tileOfBox(b)];
}

// Box tile b (row by row of the box) in surface pixels.
Rect Surface::boxTileRect(int boxTile) const {
    const RepeatedText& last = repeated_;
    const Rect tile{(last.col0 + boxTile % last.cols) * kTile, (last.row0 + boxTile / last.cols) * kTile, kTile, kTile};
    return intersected(tile, last.area);
}

// The surface tile of a box tile.
int Surface::tileOfBox(int boxTile) const {
    const RepeatedText& last = repeated_;
    return (last.row0 + boxTile / last.cols) * tileColumns_ + last.col0 + boxTile % last.cols;
}

// The box tile of a surface tile, or -1 outside the box.
int Surface::boxTileOf(int tileIndex) const {
    const RepeatedText& last = repeated_;
    const int tc = tileIndex % tileColumns_ - last.col0, tr = tileIndex / tileColumns_ - last.row0;
    if (tc < 0 || tr < 0 || tc >= last.cols || tr >= last.rows) return -1;
    return tr * last.cols + tc;
}

void Surface::saveUnder(int boxTile) {
    RepeatedText& last = repeated_;
    const Rect r = boxTileRect(boxTile);
    const ConstPixels in = readable(image_);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::memcpy(last.under.data() + static_cast<std::size_t>(y - last.area.y) * last.area.w + (r.x - last.area.x),
                    in.row(y) + r.x, static_cast<std::size_t>(r.w) * sizeof(std::uint32_t));
    }
}

void Surface::restoreTile(int boxTile) {
    RepeatedText& last = repeated_;
    const Rect r = boxTileRect(boxTile);
    const Pixels out = writable(image_);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::memcpy(out.row(y) + r.x,
                    last.under.data() + static_cast<std::size_t>(y - last.area.y) * last.area.w + (r.x - last.area.x),
                    static_cast<std::size_t>(r.w) * sizeof(std::uint32_t));
    }
    tileIds_[tileOfBox(boxTile)] = last.before[boxTile];
    last.kept[boxTile] = 0;
    --last.keptCount;
}

void Surface::restoreUnderText() {
    RepeatedText& last = repeated_;
    for (int b = 0; last.keptCount > 0 && b < last.cols * last.rows; ++b) {
        if (last.kept[b]) restoreTile(b);
    }
}

// A write into the rectangle (inside the surface) is about to happen.
void Surface::beforeWrite(int x, int y, int w, int h) {
    RepeatedText& last = repeated_;
    if (last.keptCount == 0) return;
    const Rect r = intersected(Rect{x, y, w, h}, last.area);
    if (r.w == 0) return;
    for (int tr = r.y / kTile; tr <= (r.y + r.h - 1) / kTile; ++tr) {
        for (int tc = r.x / kTile; tc <= (r.x + r.w - 1) / kTile; ++tc) {
            const int b = (tr - last.row0) * last.cols + (tc - last.col0);
            if (last.kept[b]) restoreTile(b);
        }
    }
}

void Surface::copyBackground(const Surface& background) {
    if (&background == this || background.size() != size()) {
        blit(RasterOp::Copy, 0, 0, width(), height(), background, 0, 0);
        return;
    }
    RepeatedText& last = repeated_;
    // A tile left showing the text before still does; it is looked at anew.
    std::fill(last.kept.begin(), last.kept.end(), std::uint8_t{0});
    last.keptCount = 0;
    const auto keepsText = [&](int tileIndex) {
        if (!last.valid) return false;
        const int b = boxTileOf(tileIndex);
        if (b < 0 || tileIds_[tileIndex] != last.after[b] || background.tileIds_[tileIndex] != last.before[b]) {
            return false;
        }
        last.kept[b] = 1;
        ++last.keptCount;
        return true;
    };
    copyTilesThatDiffer(writable(image_), readable(background.image_), width(), height(), tileColumns_, tileIds_,
                        background.tileIds_, keepsText);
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
