/*
 * Draws a sprite at kScale times its final size and reduces it to finished pixels, which smooths
 * the edges. Drawing and shading both write to one enlarged image, later calls covering earlier
 * ones, so their order matters. The exports leave that image unchanged and go through resolve,
 * which turns each block of samples into a colour and a coverage; they differ in whether coverage
 * becomes a hard edge, a blend with a background or an alpha channel.
 */
#include "tools/picture_gen/sprite_canvas.h"

#include <algorithm>
#include <cmath>

namespace knuspolin::picturegen {
namespace {

// Opaque pixels hold the same colour c in both images. ANDing the mask onto a screen pixel s and
// then ORing the paint gives (s & c) | c = c, while these backgrounds give (s & white) | black =
// s.
constexpr QRgb kPaintBackground = 0xFF000000;
constexpr QRgb kMaskBackground = 0xFFFFFFFF;

}  // namespace

SpriteCanvas::SpriteCanvas(int widthPx, int heightPx)
    : widthPx_(widthPx),
      heightPx_(heightPx),
      hiRes_(widthPx * kScale, heightPx * kScale, QImage::Format_ARGB32_Premultiplied) {
    // A new QImage has undefined contents, so it must be cleared.
    hiRes_.fill(Qt::transparent);
}

void SpriteCanvas::paint(const std::function<void(QPainter&)>& draw) {
    QPainter painter(&hiRes_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(kScale, kScale);
    draw(painter);
}

void SpriteCanvas::shade(const QRectF& rect, const std::function<std::optional<QColor>(double, double)>& shade) {
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.left() * kScale)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.top() * kScale)));
    const int x1 = std::min(hiRes_.width(), static_cast<int>(std::ceil(rect.right() * kScale)));
    const int y1 = std::min(hiRes_.height(), static_cast<int>(std::ceil(rect.bottom() * kScale)));
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(hiRes_.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const std::optional<QColor> colour = shade((x + 0.5) / kScale, (y + 0.5) / kScale);
            if (colour) {
                // Forced opaque, so the plain colour is also its premultiplied form; nullopt
                // leaves the earlier sample alone.
                line[x] = colour->rgba() | 0xFF000000;
            }
        }
    }
}

// Dividing the premultiplied sums by the alpha sum keeps transparent samples from darkening the
// colour. If kScale were 4 and 8 of 16 samples were opaque red, both sums would be 2040: coverage
// 0.5, red still 255.
SpriteCanvas::Pixel SpriteCanvas::resolve(int x, int y) const {
    double alpha = 0.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    for (int sy = 0; sy < kScale; ++sy) {
        const auto* line = reinterpret_cast<const QRgb*>(hiRes_.constScanLine(y * kScale + sy));
        for (int sx = 0; sx < kScale; ++sx) {
            const QRgb sample = line[x * kScale + sx];  // premultiplied
            alpha += qAlpha(sample);
            red += qRed(sample);
            green += qGreen(sample);
            blue += qBlue(sample);
        }
    }
    Pixel pixel{alpha / (255.0 * kScale * kScale), QColor(0, 0, 0)};
    if (alpha > 0.0) {
        auto channel = [alpha](double sum) {
            return std::clamp(static_cast<int>(std::lround(sum * 255.0 / alpha)), 0, 255);
        };
        pixel.colour = QColor(channel(red), channel(green), channel(blue));
    }
    return pixel;
}

SpritePair SpriteCanvas::toSpritePair() const {
    SpritePair pair{QImage(widthPx_, heightPx_, QImage::Format_RGB32),
                    QImage(widthPx_, heightPx_, QImage::Format_RGB32)};
    for (int y = 0; y < heightPx_; ++y) {
        auto* paintLine = reinterpret_cast<QRgb*>(pair.paint.scanLine(y));
        auto* maskLine = reinterpret_cast<QRgb*>(pair.mask.scanLine(y));
        for (int x = 0; x < widthPx_; ++x) {
            const Pixel pixel = resolve(x, y);
            // Exactly half coverage counts as opaque.
            if (pixel.coverage >= 0.5) {
                paintLine[x] = maskLine[x] = pixel.colour.rgb();
            } else {
                paintLine[x] = kPaintBackground;
                maskLine[x] = kMaskBackground;
            }
        }
    }
    return pair;
}

QImage SpriteCanvas::toPlain(const QColor& background) const {
    QImage plain(widthPx_, heightPx_, QImage::Format_RGB32);
    for (int y = 0; y < heightPx_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(plain.scanLine(y));
        for (int x = 0; x < widthPx_; ++x) {
            const Pixel pixel = resolve(x, y);
            // At coverage 0.25, a figure channel of 200 over 100 gives 50 + 75 = 125.
            auto mix = [&pixel](int figure, int back) {
                return static_cast<int>(std::lround(figure * pixel.coverage + back * (1.0 - pixel.coverage)));
            };
            line[x] = qRgb(mix(pixel.colour.red(), background.red()), mix(pixel.colour.green(), background.green()),
                           mix(pixel.colour.blue(), background.blue()));
        }
    }
    return plain;
}

QImage SpriteCanvas::toTransparent() const {
    QImage image(widthPx_, heightPx_, QImage::Format_ARGB32);
    for (int y = 0; y < heightPx_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < widthPx_; ++x) {
            const Pixel pixel = resolve(x, y);
            const int alpha = static_cast<int>(std::lround(pixel.coverage * 255.0));
            line[x] = alpha == 0 ? 0u : qRgba(pixel.colour.red(), pixel.colour.green(), pixel.colour.blue(), alpha);
        }
    }
    return image;
}

}  // namespace knuspolin::picturegen
