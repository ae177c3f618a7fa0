#pragma once

#include "platform/sprite_pair.h"

#include <QColor>
#include <QFont>

#include <array>
#include <string_view>

namespace knuspolin {

// The Latin-1 characters of one aliased font in one colour, rendered once
// into a sprite pair strip, so that text can be stamped with two block
// transfers per character instead of laid out and rasterised each time. Each
// character sits at a whole-pixel pen position and moves the pen on by its
// whole-pixel advance, as the platform's text output does; the result is the
// same as QPainter drawing the text in that colour with a transparent
// background.
class GlyphStrip {
public:
    static constexpr int kFirst = 0x20;
    static constexpr int kLast = 0xFF;

    GlyphStrip(const QFont& font, QColor colour);

    // Only an aliased font stamps exactly: an antialiased glyph edge blends
    // with what lies under it, which a sprite pair cannot do.
    static bool canStamp(const QFont& font);

    static constexpr bool covers(int c) { return (c >= kFirst && c < 0x7F) || (c >= 0xA0 && c <= kLast); }
    bool covers(QStringView text) const;
    bool covers(std::string_view latin1) const;

    // Pen advance of a covered character.
    int advance(int c) const { return glyphs_[c - kFirst].advance; }
    int textWidth(QStringView text) const;
    int textWidth(std::string_view latin1) const;

    // The smallest rectangle round the ink of covered text drawn at (x, y);
    // empty (w 0) for text without ink.
    Rect inkBounds(int x, int y, std::string_view latin1) const;

    // Covered text only; the top edge of the text at y.
    void draw(Surface& dest, int x, int y, QStringView text) const;
    void draw(Surface& dest, int x, int y, std::string_view latin1) const;

private:
    // Where a character's ink sits in the strip and relative to its pen
    // position at the top edge of the text; w is 0 for a character without ink.
    struct Glyph {
        int advance = 0;
        int stripX = 0;
        int offsetX = 0;
        int offsetY = 0;
        int w = 0;
        int h = 0;
    };

    int stamp(Surface& dest, int x, int y, int c) const;

    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    SpritePair strip_;
};

}  // namespace knuspolin
