#pragma once

#include "platform/geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

namespace knuspolin {

// How a block transfer combines source and destination pixels.
enum class RasterOp {
    Copy,  // destination := source
    Or,    // destination := destination OR source
    And,   // destination := destination AND source
};

// A memory drawing surface: a 32-bit RGB raster (QImage Format_RGB32) with the
// block transfers the game draws with. Transfers are clipped to both surfaces;
// nothing outside either raster is ever read or written.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);           // filled black
    explicit Surface(const QImage& picture);  // converted to RGB32

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool isNull() const { return image_.isNull(); }

    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

    // 0xRRGGBB of one pixel; 0 outside the raster.
    std::uint32_t pixel(int x, int y) const;
    void fill(std::uint32_t rgb);

    // Unscaled transfer of the w x h block at (sx, sy) of source to (dx, dy).
    void blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy);

    // Scaled transfer: the source rectangle is stretched over the destination
    // rectangle by nearest-neighbour sampling of pixel centres, the default
    // stretch mode of the platform the game came from.
    void stretchBlit(RasterOp op, Rect dest, const Surface& source, Rect src);

    // Text with a transparent background, its top edge at y.
    void setFont(const QFont& font) { font_ = font; }
    const QFont& font() const { return font_; }
    void setTextColor(QColor colour) { textColour_ = colour; }
    void drawText(int x, int y, const QString& text);
    int textWidth(const QString& text) const;

private:
    QImage image_;
    QFont font_;
    QColor textColour_{0, 0, 0};
};

}  // namespace knuspolin
