#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

namespace knuspolin::test {

inline QString bitmapPath(int id) { return QStringLiteral(":/bitmaps/%1.png").arg(id); }

inline QImage loadBitmap(int id) { return QImage(bitmapPath(id)).convertToFormat(QImage::Format_RGB32); }

inline QRgb rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Perceived brightness, 0..255.
inline double luminance(QRgb rgb) { return 0.299 * qRed(rgb) + 0.587 * qGreen(rgb) + 0.114 * qBlue(rgb); }

// A pixel of a sprite pair that leaves the destination alone: black paint, white mask.
inline bool isTransparent(const QImage& paint, const QImage& mask, int x, int y) {
    return rgbAt(paint, x, y) == 0x000000 && rgbAt(mask, x, y) == 0xFFFFFF;
}

}  // namespace knuspolin::test
