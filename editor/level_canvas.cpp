#include "editor/level_canvas.h"

#include "maze/start_codes.h"
#include "maze/tile_alphabet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace knuspolin::editor {
namespace {

const QColor kDoorColour(255, 170, 200);
const QColor kMarkColour(255, 40, 40);
// Heading out at once, without the one door passage, and with it.
const QColor kHeadsOutColour(255, 230, 60);
const QColor kMayPassDoorColour(255, 255, 255);

}  // namespace

LevelCanvas::LevelCanvas(LevelDocument& document, QWidget* parent) : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("canvas"));
    setMouseTracking(true);
    setMinimumSize(kPlayfieldWidthPx / 3, kPlayfieldHeightPx / 3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LevelCanvas::setTileSheet(int levelIndex) {
    pictures_.setSheet(levelIndex);
    update();
}

void LevelCanvas::setShowLetters(bool on) {
    showLetters_ = on;
    update();
}

void LevelCanvas::markTile(TilePos at) {
    marked_ = at;
    update();
}

// The largest 2:1 picture that fits, centred.
QRect LevelCanvas::pictureRect() const {
    const int w = std::min(width(), height() * 2);
    const int h = w / 2;
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

// Tile edges at whole pixels, so that neighbouring tiles meet without a gap.
QRect LevelCanvas::tileRect(TilePos at) const {
    const QRect picture = pictureRect();
    const int left = picture.left() + at.col * picture.width() / kGridColumns;
    const int right = picture.left() + (at.col + 1) * picture.width() / kGridColumns;
    const int top = picture.top() + at.row * picture.height() / kGridRows;
    const int bottom = picture.top() + (at.row + 1) * picture.height() / kGridRows;
    return QRect(left, top, right - left, bottom - top);
}

TilePos LevelCanvas::tileAt(QPoint point) const {
    const QRect picture = pictureRect();
    if (!picture.contains(point) || picture.isEmpty()) return {};
    const int col = (point.x() - picture.left()) * kGridColumns / picture.width();
    const int row = (point.y() - picture.top()) * kGridRows / picture.height();
    return isInsideGrid(col, row) ? TilePos{col, row} : TilePos{};
}

void LevelCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 128));
    // Pixel art: nearest-neighbour, so the tiles stay sharp at any size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const LevelGrid& grid = document_.grid();
    int ghostNumber = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            const unsigned char c = grid.at(col, row);
            drawTile(painter, TilePos{col, row}, c, ghostNumber);
            if (c == tile::kGhostHome) ++ghostNumber;
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const GhostStart& ghost : document_.ghostStarts()) drawStartArrow(painter, tileRect(ghost.home), ghost.code);
    if (marked_.col >= 0) {
        painter.setPen(QPen(kMarkColour, std::max(2, tileRect(marked_).width() / 8)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(tileRect(marked_).adjusted(1, 1, -1, -1));
    }
    drawDragOutline(painter);
    drawHouseOutline(painter);
}

void LevelCanvas::drawTile(QPainter& painter, TilePos at, unsigned char c, int ghostNumber) {
    const QRect target = tileRect(at);
    painter.drawImage(target, pictures_.sheetImage(), pictures_.cellOf(c));
    if (c == tile::kLargePill) painter.drawImage(target, pictures_.largePill());
    if (c == tile::kPlayerStart) painter.drawImage(target, pictures_.player());
    // Ghosts take their colours in reading order, as in the game.
    if (c == tile::kGhostHome) painter.drawImage(target, pictures_.ghost(ghostNumber));
    if (c == tile::kDoor) {
        // The game draws a door as floor; here it shows as the bar ghosts pass.
        const int bar = std::max(2, target.height() / 6);
        painter.fillRect(target.left(), target.center().y() - bar / 2, target.width(), bar, kDoorColour);
    }
    if (!isInAlphabet(c)) {
        painter.setPen(QPen(kMarkColour, 2));
        painter.drawLine(target.topLeft(), target.bottomRight());
        painter.drawLine(target.topRight(), target.bottomLeft());
    }
    if (showLetters_) {
        QFont font = painter.font();
        font.setPixelSize(std::max(6, target.height() * 2 / 5));
        font.setBold(true);
        painter.setFont(font);
        const QRect label = target.adjusted(2, 1, 0, 0);
        painter.setPen(Qt::black);
        painter.drawText(label.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, QString(QChar(c)));
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, QString(QChar(c)));
    }
}

// An arrow from the ghost's middle the way it heads out; yellow for a ghost
// that heads out at once without a door passage, white for one that may pass
// one door, a ring for one that stands still for good.
void LevelCanvas::drawStartArrow(QPainter& painter, const QRect& tile, int code) {
    const QPointF centre = QRectF(tile).center();
    const qreal half = tile.width() * 0.45;
    if (code == kStandingGhost) {
        painter.setPen(QPen(kMarkColour, std::max(1.5, half / 6)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, half * 0.8, half * 0.8);
        return;
    }
    const int heading = code % kNoDoorPassOffset;
    constexpr qreal kStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const QPointF along(kStep[heading][0], kStep[heading][1]);
    const QPointF across(-along.y(), along.x());
    const QPointF tip = centre + along * half;
    const QColor colour = code >= kNoDoorPassOffset ? kHeadsOutColour : kMayPassDoorColour;
    painter.setPen(QPen(Qt::black, std::max(1.0, half / 10)));
    painter.setBrush(colour);
    QPainterPath arrow;
    arrow.moveTo(centre - across * (half * 0.18));
    arrow.lineTo(tip - along * (half * 0.45) - across * (half * 0.18));
    arrow.lineTo(tip - along * (half * 0.45) - across * (half * 0.45));
    arrow.lineTo(tip);
    arrow.lineTo(tip - along * (half * 0.45) + across * (half * 0.45));
    arrow.lineTo(tip - along * (half * 0.45) + across * (half * 0.18));
    arrow.lineTo(centre + across * (half * 0.18));
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

void LevelCanvas::outline(QPainter& painter, TilePos topLeft, TilePos bottomRight, const QColor& colour) {
    painter.setPen(QPen(colour, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(tileRect(topLeft).united(tileRect(bottomRight)));
}

void LevelCanvas::drawDragOutline(QPainter& painter) {
    if (!rectangleDrag_ || dragFrom_.col < 0 || dragTo_.col < 0) return;
    const TilePos topLeft{std::min(dragFrom_.col, dragTo_.col), std::min(dragFrom_.row, dragTo_.row)};
    const TilePos bottomRight{std::max(dragFrom_.col, dragTo_.col), std::max(dragFrom_.row, dragTo_.row)};
    outline(painter, topLeft, bottomRight, rectangleErases_ ? kMarkColour : Qt::white);
}

void LevelCanvas::drawHouseOutline(QPainter& painter) {
    if (tool_ != Tool::House || hover_.col < 0 || document_.inStroke() || rectangleDrag_) return;
    const House house = houseAt(hover_, houseGhosts_);
    outline(painter, house.topLeft,
            TilePos{house.topLeft.col + house.columns() - 1, house.topLeft.row + House::kRows - 1}, Qt::white);
}

void LevelCanvas::mousePressEvent(QMouseEvent* event) {
    const TilePos at = tileAt(event->position().toPoint());
    const bool erase = event->button() == Qt::RightButton;
    if (at.col < 0 || (event->button() != Qt::LeftButton && !erase) || document_.inStroke() || rectangleDrag_) return;
    if (tool_ == Tool::House && !erase) {
        document_.placeHouse(at, houseGhosts_);
        return;
    }
    if (rectangleMode_) {
        rectangleDrag_ = true;
        rectangleErases_ = erase;
        dragFrom_ = dragTo_ = at;
        update();
        return;
    }
    document_.beginStroke(tool_, erase);
    document_.strokeTo(at);
    update();
}

void LevelCanvas::mouseMoveEvent(QMouseEvent* event) {
    const TilePos at = tileAt(event->position().toPoint());
    if (at != hover_ && tool_ == Tool::House) update();
    hover_ = at;
    if (at.col < 0) return;
    if (rectangleDrag_) {
        dragTo_ = at;
        update();
    } else if (document_.inStroke()) {
        document_.strokeTo(at);
        update();
    }
}

void LevelCanvas::leaveEvent(QEvent*) {
    hover_ = {};
    update();
}

void LevelCanvas::mouseReleaseEvent(QMouseEvent*) {
    if (rectangleDrag_) {
        rectangleDrag_ = false;
        document_.fillRectangle(tool_, rectangleErases_, dragFrom_, dragTo_);
    } else {
        document_.endStroke();
    }
    update();
}

}  // namespace knuspolin::editor
