/*
 * Rasterises a font's Latin-1 characters once and packs their ink side by side into a paint and a
 * mask image, from which text is stamped character by character. The constructor works in two
 * passes: the first renders, measures and places the glyphs, the second copies their ink pixels.
 * Measuring and drawing read the same glyph table, so widths, ink boxes and drawn text agree. Text
 * must have passed covers before it is measured or drawn, because the table is indexed without a
 * range check.
 */
#include "platform/glyph_strip.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace knuspolin {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// One character drawn white on black with room around it, and the box of its ink.
struct Rendered {
    QImage image;
    int penX = 0;
    int textTop = 0;
    QRect ink;
};

Rendered render(const QFont& font, const QFontMetrics& metrics, int c) {
    const QChar ch(static_cast<char16_t>(c));
    const QRect bounds = metrics.boundingRect(ch);
    const int advance = metrics.horizontalAdvance(ch);
    // The font's own bounds can be a pixel short; the margin catches that.
    constexpr int kMargin = 8;
    // The image grows left of the pen or above the text top only where the glyph overhangs. With
    // bounds.left() at -2 the pen goes to 8 + 2 = 10; without overhang it stays at 8.
    const int left = std::min(0, bounds.left());
    const int right = std::max(advance, bounds.right() + 1);
    const int top = std::min(0, metrics.ascent() + bounds.top());
    const int bottom = std::max(metrics.ascent() + metrics.descent(), metrics.ascent() + bounds.bottom() + 1);

    Rendered r;
    r.image = QImage(right - left + 2 * kMargin, bottom - top + 2 * kMargin, QImage::Format_RGB32);
    r.image.fill(kBlack);
    r.penX = kMargin - left;
    r.textTop = kMargin - top;
    {
        QPainter painter(&r.image);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(r.penX, r.textTop + metrics.ascent(), QString(ch));
    }
    // The box starts inside out, so the first ink pixel sets all four sides. If x1 is still -1
    // afterwards there was no ink, and r.ink stays empty.
    int x0 = r.image.width(), y0 = r.image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < r.image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(r.image.constScanLine(y));
        for (int x = 0; x < r.image.width(); ++x) {
            if (line[x] == kBlack) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= 0) r.ink = QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    return r;
}

}  // namespace

bool GlyphStrip::canStamp(const QFont& font) { return (font.styleStrategy() & QFont::NoAntialias) != 0; }

GlyphStrip::GlyphStrip(const QFont& font, QColor colour) {
    const QFontMetrics metrics(font);
    std::vector<Rendered> rendered(glyphs_.size());
    int stripWidth = 0;
    int stripHeight = 1;
    for (int c = kFirst; c <= kLast; ++c) {
        if (!covers(c)) continue;
        Rendered& r = rendered[c - kFirst];
        r = render(font, metrics, c);
        Glyph& g = glyphs_[c - kFirst];
        // Set before the ink test, so that a space, which is skipped next, still moves the pen.
        g.advance = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        if (r.ink.isEmpty()) continue;
        // Ink boxes touch in the strip without gaps: widths 1, 3 and 5 start at 0, 1 and 4.
        g.stripX = stripWidth;
        g.offsetX = r.ink.left() - r.penX;
        g.offsetY = r.ink.top() - r.textTop;
        g.w = r.ink.width();
        g.h = r.ink.height();
        stripWidth += g.w;
        stripHeight = std::max(stripHeight, g.h);
    }

    // Ink in the text colour; around it black in the paint image and white in
    // the mask, which leaves the destination alone.
    const std::uint32_t ink = 0xFF000000u | colour.rgb();
    // Equal sizes let blitPair combine both images in one pass. The minimum of 1 x 1 keeps them
    // valid when no character has ink.
    strip_.paint = Surface(std::max(stripWidth, 1), stripHeight);
    strip_.mask = Surface(std::max(stripWidth, 1), stripHeight);
    strip_.mask.fill(0xFFFFFF);
    for (int c = kFirst; c <= kLast; ++c) {
        const Glyph& g = glyphs_[c - kFirst];
        if (!covers(c) || g.w == 0) continue;
        const Rendered& r = rendered[c - kFirst];
        for (int y = 0; y < g.h; ++y) {
            const auto* in =
                reinterpret_cast<const std::uint32_t*>(r.image.constScanLine(r.ink.top() + y)) + r.ink.left();
            std::uint32_t* paint = strip_.paint.row(y) + g.stripX;
            std::uint32_t* mask = strip_.mask.row(y) + g.stripX;
            for (int x = 0; x < g.w; ++x) {
                if (in[x] == kBlack) continue;
                // For a destination pixel d, (d | ink) & ink gives ink whatever d was; around the
                // ink, (d | black) & white gives d back.
                paint[x] = ink;
                mask[x] = ink;
            }
        }
    }
}

bool GlyphStrip::covers(QStringView text) const {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return covers(c.unicode()); });
}

bool GlyphStrip::covers(std::string_view latin1) const {
    // Plain char may be signed: without the cast 0xE4 could become -28 and be refused here, or
    // index before the table in the methods below.
    return std::all_of(latin1.begin(), latin1.end(), [](char c) { return covers(static_cast<unsigned char>(c)); });
}

int GlyphStrip::textWidth(QStringView text) const {
    int w = 0;
    for (QChar c : text) w += advance(c.unicode());
    return w;
}

int GlyphStrip::textWidth(std::string_view latin1) const {
    int w = 0;
    for (char c : latin1) w += advance(static_cast<unsigned char>(c));
    return w;
}

// Walks the pen as draw does and joins the glyph boxes. x1 and y1 are exclusive: pen 10, offsetX 1
// and w 3 span 11 to 14, so the width is 3.
Rect GlyphStrip::inkBounds(int x, int y, std::string_view latin1) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (char ch : latin1) {
        const Glyph& g = glyphs_[static_cast<unsigned char>(ch) - kFirst];
        if (g.w > 0) {
            const int left = x + g.offsetX, top = y + g.offsetY;
            x0 = any ? std::min(x0, left) : left;
            y0 = any ? std::min(y0, top) : top;
            x1 = any ? std::max(x1, left + g.w) : left + g.w;
            y1 = any ? std::max(y1, top + g.h) : top + g.h;
            any = true;
        }
        x += g.advance;
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

int GlyphStrip::stamp(Surface& dest, int x, int y, int c) const {
    const Glyph& g = glyphs_[c - kFirst];
    // The offsets were measured from the pen and the text top, so the ink lands where render found
    // it. A block that sticks out of dest is clipped by the transfer.
    if (g.w > 0) strip_.draw(dest, x + g.offsetX, y + g.offsetY, g.w, g.h, g.stripX, 0);
    return g.advance;
}

void GlyphStrip::draw(Surface& dest, int x, int y, QStringView text) const {
    for (QChar c : text) x += stamp(dest, x, y, c.unicode());
}

void GlyphStrip::draw(Surface& dest, int x, int y, std::string_view latin1) const {
    for (char c : latin1) x += stamp(dest, x, y, static_cast<unsigned char>(c));
}

}  // namespace knuspolin
