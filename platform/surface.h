#pragma once

#include "platform/geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

namespace knuspolin {

class GlyphStrip;

// How a block transfer combines source and destination pixels.
enum class RasterOp {
    Copy,  // destination := source
    Or,    // destination := destination OR source
    And,   // destination := destination AND source
};

// A memory drawing surface: a 32-bit RGB raster (QImage Format_RGB32) with the
// block transfers the game draws with. Transfers are clipped to both surfaces;
// nothing outside either raster is ever read or written. The raster operations
// work on the 24 colour bits; every pixel keeps its opaque top byte.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);           // filled black
    explicit Surface(const QImage& picture);  // converted to RGB32

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool isNull() const { return image_.isNull(); }
    Size size() const { return Size{width(), height()}; }

    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

    // Row y as 0xFFRRGGBB pixels; the caller stays inside the raster.
    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
    const std::uint32_t* row(int y) const { return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y)); }

    // 0xRRGGBB of one pixel; 0 outside the raster.
    std::uint32_t pixel(int x, int y) const;
    void fill(std::uint32_t rgb);

    // Unscaled transfer of the w x h block at (sx, sy) of source to (dx, dy).
    void blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy);

    // Scaled transfer: the source rectangle is stretched (or shrunk) over the
    // destination rectangle by nearest-neighbour sampling of pixel centres:
    // destination column c takes source column src.x + (2c + 1) * src.w / (2 * dest.w),
    // rows likewise. Destination pixels whose sample falls outside the source
    // are left alone.
    void stretchBlit(RasterOp op, Rect dest, const Surface& source, Rect src);

    // Text with a transparent background in the text colour, its top edge at
    // y and its left edge at x: the background between the strokes is left
    // as it is. The font's Latin-1 characters are rendered once per font and
    // colour and then stamped from that strip, so drawing and measuring such
    // text allocates nothing; any other text goes through QPainter.
    void setFont(const QFont& font);
    const QFont& font() const { return font_; }
    void setTextColor(QColor colour);
    QColor textColor() const { return textColour_; }
    void drawText(int x, int y, const QString& text);
    void drawText(int x, int y, std::string_view latin1);
    int textWidth(const QString& text) const;
    int textWidth(std::string_view latin1) const;

private:
    void rebuildGlyphs();

    QImage image_;
    QFont font_;
    bool fontSet_ = false;
    QColor textColour_{0, 0, 0};
    std::shared_ptr<const GlyphStrip> glyphs_;
};

}  // namespace knuspolin
