#pragma once

#include "tools/picture_gen/sprite_canvas.h"

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace knuspolin::picturegen {

enum class PlayerLook { Flat, Shaded };

// The large pill in its two sizes; the small pill of the tile sheets is 13 pixels across.
inline constexpr double kLargePillRadiusPx = 9.5;
inline constexpr double kBigPillRadiusPx = 13.5;

// The colours of a round figure: the player is yellow, the life icon red.
struct FigureColours {
    QColor fill;
    QColor light;  // highlight and the bright end of the shading
    QColor dark;   // the shaded side
    QColor outline;
    QColor eye;
};

FigureColours playerColours();
FigureColours lifeIconColours();

// Headings as the game numbers them: 0 left, 1 right, 2 up, 3 down.
void drawFigure(QPainter& painter, QPointF centre, double radius, int heading, double mouthDeg, PlayerLook look,
                const FigureColours& colours);

// The mouth's half opening in a frame of the sheet: closed in frame 0, widest in frame 5.
double mouthDegrees(int frame);

// A ghost in a 30 x 30 box whose top-left corner the painter has been moved to.
// colourIndex: 0 blue, 1 red, 2 green, 3 yellow.
void drawGhost(QPainter& painter, int colourIndex, int frame, bool frightened);

// The large pill: a turning yellow ball, one step of its turn per frame.
void shadePill(SpriteCanvas& canvas, QPointF centre, double radius, int frame);

SpritePair playerSheet(PlayerLook look);
SpritePair ghostSheet(bool frightened);
SpritePair largePillStrip(double radius);
SpritePair lifeIcon();
SpritePair boostBar();

}  // namespace knuspolin::picturegen
