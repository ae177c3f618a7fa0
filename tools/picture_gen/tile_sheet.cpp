#include "tools/picture_gen/tile_sheet.h"

#include "media/picture_catalogue.h"
#include "tools/picture_gen/sprite_canvas.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace knuspolin::picturegen {
namespace {

// Where a wall piece ends, and so which of its edges are drawn.
struct WallPiece {
    char letter;
    int cellX;
    int cellY;
    bool litTop;
    bool litLeft;
    bool shadowBottom;
    bool shadowRight;
};

constexpr std::array<WallPiece, 16> kWallPieces = {{
    {'A', 0, 0, true, true, false, false},
    {'B', 30, 0, true, false, false, true},
    {'C', 60, 0, false, true, true, false},
    {'D', 90, 0, false, false, true, true},
    {'G', 0, 30, false, true, false, false},
    {'H', 30, 30, false, false, false, true},
    {'E', 60, 30, true, false, false, false},
    {'F', 90, 30, false, false, true, false},
    {'K', 0, 60, true, false, true, true},
    {'J', 30, 60, true, true, true, false},
    {'N', 60, 60, false, true, true, true},
    {'O', 90, 60, true, true, false, true},
    {'M', 0, 90, false, true, false, true},
    {'L', 30, 90, true, false, true, false},
    {'Q', 60, 90, true, true, true, true},
    {'Y', 90, 90, false, false, false, false},
}};

// A ghost house piece: floor with wall strips along some sides. A strip joins the strip of the
// neighbouring piece where the house goes on (joinsLeft, joinsRight); everywhere else it ends
// and shows its edge, also where a corner's side strip meets the door below or above it.
struct HousePiece {
    char letter;
    int cellX;
    int cellY;
    bool top;
    bool bottom;
    bool left;
    bool right;
    bool joinsLeft;
    bool joinsRight;
};

constexpr std::array<HousePiece, 6> kHousePieces = {{
    {'R', 0, 120, true, false, true, false, false, true},
    {'T', 30, 120, true, false, false, true, true, false},
    {'U', 60, 120, false, true, true, false, false, true},
    {'W', 90, 120, false, true, false, true, true, false},
    {'S', 0, 150, true, false, false, false, true, true},
    {'V', 30, 150, false, true, false, false, true, true},
}};

constexpr int kStripPx = 10;
constexpr int kPillCellX = 90;
constexpr int kLastRowY = 150;
constexpr double kPillRadiusPx = 6.5;

void paintWallPiece(QImage& sheet, const TileTheme& theme, const WallPiece& piece) {
    for (int y = 0; y < kCellPx; ++y) {
        for (int x = 0; x < kCellPx; ++x) {
            QColor colour = theme.wall(x, y);
            if ((piece.litTop && y == 0) || (piece.litLeft && x == 0)) {
                colour = theme.lit;
            }
            // The shadow is drawn last, so it wins the corners it shares with a light line.
            if ((piece.shadowBottom && y >= kCellPx - 2) || (piece.shadowRight && x >= kCellPx - 2)) {
                colour = theme.shadow;
            }
            sheet.setPixelColor(piece.cellX + x, piece.cellY + y, colour);
        }
    }
}

bool inStrip(const HousePiece& piece, int x, int y) {
    if (y < 0 || y >= kCellPx) {
        return false;  // the strips never run on into the rows above and below
    }
    // Across the side where the house goes on, the strip continues as it is at the border.
    if ((x < 0 && !piece.joinsLeft) || (x >= kCellPx && !piece.joinsRight)) {
        return false;
    }
    x = std::clamp(x, 0, kCellPx - 1);
    return (piece.top && y < kStripPx) || (piece.bottom && y >= kCellPx - kStripPx) || (piece.left && x < kStripPx) ||
           (piece.right && x >= kCellPx - kStripPx);
}

void paintHousePiece(QImage& sheet, const TileTheme& theme, const HousePiece& piece) {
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
            sheet.setPixelColor(piece.cellX + x, piece.cellY + y, colour);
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
    painter.drawImage(kPillCellX, kLastRowY, canvas.toPlain(theme.floor));
}

}  // namespace

QImage paintTileSheet(const TileTheme& theme) {
    QImage sheet(kTileSheetColumns * kCellPx, kTileSheetRows * kCellPx, QImage::Format_RGB32);
    sheet.fill(theme.floor);
    for (const WallPiece& piece : kWallPieces) {
        paintWallPiece(sheet, theme, piece);
    }
    for (const HousePiece& piece : kHousePieces) {
        paintHousePiece(sheet, theme, piece);
    }
    // The floor cell (60, 150) keeps the plain floor colour of the fill.
    paintPillCell(sheet, theme);
    return sheet;
}

}  // namespace knuspolin::picturegen
