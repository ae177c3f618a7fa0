#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>

namespace knuspolin::picturegen {

// The two images of a sprite pair: the figure on black (paint) and on white (mask).
struct SpritePair {
    QImage paint;
    QImage mask;
};

// A picture painted at four times its size, then brought down to its real size. The figure may
// be drawn with antialiasing and gradients; bringing it down decides per pixel, with a hard
// threshold on coverage, whether the pixel belongs to the figure. Figure pixels get the average
// colour of the figure inside them, so edges between the figure's own colours stay smooth while
// the outline against the background is crisp: the only kind of edge a sprite pair can draw.
class SpriteCanvas {
public:
    static constexpr int kScale = 4;

    SpriteCanvas(int widthPx, int heightPx);

    int widthPx() const { return widthPx_; }
    int heightPx() const { return heightPx_; }

    // Runs draw with a painter in real pixel units (the supersampling is hidden in its
    // transform), antialiasing on.
    void paint(const std::function<void(QPainter&)>& draw);

    // Colours every subsample inside rect (real pixel units) for which shade answers a colour;
    // shade gets the subsample's centre in real pixel units. For per-pixel shading that a
    // painter cannot express, like the turning pill.
    void shade(const QRectF& rect, const std::function<std::optional<QColor>(double, double)>& shade);

    SpritePair toSpritePair() const;

    // Composites the figure, antialiased, over a background: for pictures that are not pairs.
    QImage toPlain(const QColor& background) const;

    // Keeps the antialiased figure with its alpha channel, for the window icon.
    QImage toTransparent() const;

private:
    struct Pixel {
        double coverage = 0.0;  // 0..1
        QColor colour;          // average colour of the covered part
    };
    Pixel resolve(int x, int y) const;

    int widthPx_;
    int heightPx_;
    QImage hiRes_;
};

}  // namespace knuspolin::picturegen
