#pragma once

// The grid as the player draws on it: the level in the game's own tiles at
// any size, the ghosts' start directions as arrows, and the mouse strokes
// of the tools (left paints, right erases to floor).
#include "editor/level_document.h"
#include "editor/tile_pictures.h"

#include <QWidget>

#include <functional>

namespace knuspolin::editor {

class LevelCanvas final : public QWidget {
public:
    LevelCanvas(LevelDocument& document, QWidget* parent = nullptr);

    void setTool(Tool tool) { tool_ = tool; }
    Tool tool() const { return tool_; }
    // Left and right drags fill the rectangle between press and release.
    void setRectangleMode(bool on) { rectangleMode_ = on; }
    void setHouseGhosts(int ghosts) { houseGhosts_ = ghosts; }
    int houseGhosts() const { return houseGhosts_; }
    void setTileSheet(int levelIndex);
    // The expert view: every tile's character written on it.
    void setShowLetters(bool on);
    // A tile outlined, for the finding selected in the list; (-1, -1) for none.
    void markTile(TilePos at);
    TilePos markedTile() const { return marked_; }

    // Where tiles lie in the widget, and which tile a point is on ((-1, -1)
    // off the picture).
    QRect tileRect(TilePos at) const;
    TilePos tileAt(QPoint point) const;

    QSize sizeHint() const override { return QSize(kPlayfieldWidthPx, kPlayfieldHeightPx); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 2; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect pictureRect() const;
    void drawTile(QPainter& painter, TilePos at, unsigned char c, int ghostNumber);
    void drawStartArrow(QPainter& painter, const QRect& tile, int code);
    void drawDragOutline(QPainter& painter);
    void drawHouseOutline(QPainter& painter);
    void outline(QPainter& painter, TilePos topLeft, TilePos bottomRight, const QColor& colour);

    LevelDocument& document_;
    TilePictures pictures_;
    Tool tool_ = Tool::Wall;
    bool rectangleMode_ = false;
    int houseGhosts_ = 4;
    bool showLetters_ = false;
    TilePos marked_;
    // A rectangle being dragged: its first corner and the tile under the mouse.
    bool rectangleDrag_ = false;
    bool rectangleErases_ = false;
    TilePos dragFrom_;
    TilePos dragTo_;
    // The tile under the mouse while no button is down, where the house tool
    // shows the house it would place.
    TilePos hover_;
};

}  // namespace knuspolin::editor
