#include "tools/picture_gen/tile_sheet.h"

#include "maze/tile_alphabet.h"
#include "media/picture_catalogue.h"
#include "tools/picture_gen/sprite_canvas.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace knuspolin::picturegen {
namespace {

constexpr int kStripPx = 10;
constexpr double kPillRadiusPx = 6.5;

// A wall piece shows its lit and shadow edges on the sides it does not join.
void paintWallPiece(QImage& sheet, const TileTheme& theme, const TileTraits& piece) {
    const bool litTop = !contains(piece.joins, kUp);
    const bool litLeft = !contains(piece.joins, kLeft);
    const bool shadowBottom = !contains(piece.joins, kDown);
    const bool shadowRight = !contains(piece.joins, kRight);
    for (int y = 0; y < kCellPx; ++y) {
        for (int x = 0; x < kCellPx; ++x) {
            QColor colour = theme.wall(x, y);
            if ((litTop && y == 0) || (litLeft && x == 0)) {
                colour = theme.lit;
            }
            // The shadow is drawn last, so it wins the corners it shares with a light line.
            if ((shadowBottom && y >= kCellPx - 2) || (shadowRight && x >= kCellPx - 2)) {
                colour = theme.shadow;
            }
            sheet.setPixelColor(piece.cell.x + x, piece.cell.y + y, colour);
        }
    }
}

// A ghost house piece is floor with wall strips along the sides it does not join. A strip
// joins the strip of the neighbouring piece where the house goes on to the left or right;
// everywhere else it ends and shows its edge, also where a corner's side strip meets the door
// below or above it.
bool inStrip(const TileTraits& piece, int x, int y) {
    if (y < 0 || y >= kCellPx) {
        return false;  // the strips never run on into the rows above and below
    }
    // Across the side where the house goes on, the strip continues as it is at the border.
    if ((x < 0 && !contains(piece.joins, kLeft)) || (x >= kCellPx && !contains(piece.joins, kRight))) {
        return false;
    }
    x = std::clamp(x, 0, kCellPx - 1);
    return (!contains(piece.joins, kUp) && y < kStripPx) ||
           (!contains(piece.joins, kDown) && y >= kCellPx - kStripPx) ||
           (!contains(piece.joins, kLeft) && x < kStripPx) ||
           (!contains(piece.joins, kRight) && x >= kCellPx - kStripPx);
}

void paintHousePiece(QImage& sheet, const TileTheme& theme, const TileTraits& piece) {
    for (int y = 0; y < kCellPx; ++y) {
        for (int x = 0; x < kCellPx; ++x) {
            QColor colour = theme.floor;
            if (inStrip(piece, x, y)) {
                colour = theme.house;
                if (!inStrip(piece, x, y - 1) || !inStrip(piece, x - 1, y)) {
                    colour = theme.houseLit;
                }
                if (!inStrip(piece, x, y + 1) || !inStrip(piece, x, y + 2) || !inStrip(piece, x + 1, y) ||
                    !inStrip(piece, x + 2, y)) {
                    colour = theme.houseShadow;
                }
            }
            sheet.setPixelColor(piece.cell.x + x, piece.cell.y + y, colour);
        }
    }
}

QColor scaled(const QColor& c, double factor) {
    auto channel = [factor](int v) { return std::min(255, static_cast<int>(std::lround(v * factor))); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// The small pill: a shaded ball in the middle of the floor.
void paintPillCell(QImage& sheet, const TileTheme& theme) {
    SpriteCanvas canvas(kCellPx, kCellPx);
    canvas.paint([&theme](QPainter& painter) {
        const QPointF centre(15.0, 15.0);
        QRadialGradient shade(centre + QPointF(-2.0, -2.2), kPillRadiusPx * 1.35, centre + QPointF(-2.4, -2.6));
        shade.setColorAt(0.0, QColor(255, 255, 255));
        shade.setColorAt(0.3, theme.pill);
        shade.setColorAt(1.0, scaled(theme.pill, 0.55));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(centre, kPillRadiusPx, kPillRadiusPx);
    });
    QPainter painter(&sheet);
    painter.drawImage(kPillCell.x, kPillCell.y, canvas.toPlain(theme.floor));
}

}  // namespace

QImage paintTileSheet(const TileTheme& theme) {
    QImage sheet(kTileSheetColumns * kCellPx, kTileSheetRows * kCellPx, QImage::Format_RGB32);
    sheet.fill(theme.floor);
    for (const TileTraits& piece : kTileAlphabet) {
        if (piece.piece == Piece::Wall) {
            paintWallPiece(sheet, theme, piece);
        } else if (piece.piece == Piece::House) {
            paintHousePiece(sheet, theme, piece);
        }
    }
    // The floor cell keeps the plain floor colour of the fill.
    paintPillCell(sheet, theme);
    return sheet;
}

}  // namespace knuspolin::picturegen
