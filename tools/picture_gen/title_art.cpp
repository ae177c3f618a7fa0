/*
 * Draws the game's lettered pictures, the small previews and the window icon with QPainter. Words
 * are turned into glyph outlines, scaled into a box and then painted in layers like other shapes.
 * A picture function creates its own SpriteCanvas, paints into it and converts the result at the
 * end: to a sprite pair, to an image on a plain colour, or to one with transparency. No state is
 * kept between calls. Later shapes cover earlier ones, so the order of the drawing calls decides
 * what lies in front.
 */
#include "tools/picture_gen/title_art.h"

#include "tools/picture_gen/actor_art.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace knuspolin::picturegen {
namespace {

// A line of text as one outline, its glyphs placed by their advances.
QPainterPath textPath(const QRawFont& face, const QString& text) {
    // Characters are mapped straight to glyphs, with no shaping or kerning, so the letters stand
    // at their plain advances.
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    QPointF pen(0.0, 0.0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // The pen moves after the glyph is added, so the first glyph starts at the origin. Where
        // the text lies does not matter, since fitted moves it into its box.
        path.addPath(face.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return path;
}

// Scales the outline to fill the box as far as it can without distortion, centred in it.
QPainterPath fitted(const QPainterPath& path, const QRectF& box) {
    const QRectF bounds = path.boundingRect();
    // The smaller ratio wins, so neither side overflows. Bounds of 100 x 20 in a box of 620 x 150
    // give 6.2 and 7.5; with 6.2 the text is 620 x 124 and leaves 13 above and below. The outline
    // needs a width and a height above zero, as both are divisors.
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform transform;
    // QTransform applies these calls to a point in reverse: the outline's centre goes to the
    // origin, is scaled there, and then moves to the centre of the box. In another order the
    // scaling would shift the text.
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform.map(path);
}

// The first three colours are the stops of the vertical fill, at the top edge, the middle and the
// bottom edge of the whole text.
struct LetteringStyle {
    QColor top;
    QColor middle;
    QColor bottom;
    QColor outline;
    // Width of the whole stroke, which is centred on the letter's edge: a width of 12 shows 6
    // outside the letter.
    double outlineW = 0.0;
    QColor depth;
    // Number of extrusion steps; with 0 no block is drawn.
    int depthPx = 0;
};

// Solid lettering with a thick outline, a block extrusion down and to the right, and a gloss
// on the upper half of every letter.
void drawLettering(QPainter& painter, const QPainterPath& letters, const LetteringStyle& style) {
    const QPen depthPen(style.depth, style.outlineW, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(depthPen);
    painter.setBrush(style.depth);
    // Neighbouring copies lie about 1.2 px apart, close enough to merge into one solid block. Ten
    // steps reach 6 px to the right and 10 px down. The copies carry the outline's width too, so
    // the block is as fat as the outlined letter in front of it.
    for (int k = style.depthPx; k >= 1; --k) {
        painter.drawPath(letters.translated(0.6 * k, 1.0 * k));
    }
    // The outline has to come before the fill, which then covers the inner half of the stroke. The
    // other way round the stroke would eat into the letters.
    painter.setPen(QPen(style.outline, style.outlineW, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(style.outline);
    painter.drawPath(letters);

    const QRectF bounds = letters.boundingRect();
    QLinearGradient fill(0, bounds.top(), 0, bounds.bottom());
    fill.setColorAt(0.0, style.top);
    fill.setColorAt(0.5, style.middle);
    fill.setColorAt(1.0, style.bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(letters);

    // The clip confines the gloss rectangle to the letters; restore removes it again, or later
    // drawing on this painter would be cut to them as well.
    painter.save();
    painter.setClipPath(letters);
    QLinearGradient gloss(0, bounds.top(), 0, bounds.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 20));
    painter.setBrush(gloss);
    // The gradient runs down to half the height but the rectangle ends at 45 %, nine tenths of the
    // way. The alpha there is 150 - 0.9 * 130 = 33, so the gloss stops at a faint edge and does
    // not fade out.
    painter.drawRect(QRectF(bounds.left(), bounds.top(), bounds.width(), bounds.height() * 0.45));
    painter.restore();
}

// Leaves its pen and brush set on the painter, so whatever is drawn next has to choose its own.
void drawSmallPill(QPainter& painter, QPointF at, double radius, const QColor& colour) {
    painter.setPen(QPen(QColor(120, 70, 40), 0.8));
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
}

// A ghost scaled from its 30 x 30 box, centred at the given point.
void drawGhostAt(QPainter& painter, QPointF centre, double sizePx, int colour, int frame, bool frightened) {
    painter.save();
    painter.translate(centre);
    // Read from the last call up: the middle of the box, (15, 15), moves to the origin, is scaled
    // and lands on the given centre. At 76 px the factor is about 2.53.
    painter.scale(sizePx / 30.0, sizePx / 30.0);
    painter.translate(-15.0, -15.0);
    drawGhost(painter, colour, frame, frightened);
    painter.restore();
}

// The callback gets the canvas and not a painter, because shadePill draws on the canvas itself,
// outside paint.
QImage preview(int widthPx, int heightPx, const std::function<void(SpriteCanvas&)>& draw) {
    SpriteCanvas canvas(widthPx, heightPx);
    draw(canvas);
    return canvas.toPlain(QColor(6, 6, 22));
}

}  // namespace

SpritePair gameOverPicture(const Faces& faces) {
    SpriteCanvas canvas(900, 450);
    canvas.paint([&faces](QPainter& painter) {
        // One sign laid over the maze: a dark panel with a drop shadow and a double border holds
        // the words and the ghosts, so that nothing of the picture could pass for part of the
        // level underneath. The HUD row and the maze's edges stay in view around it.
        const QRectF panel(96.0, 62.0, 708.0, 350.0);
        painter.setPen(Qt::NoPen);
        // The shadow goes first so that the panel covers all but its right and lower rim. It ends
        // at x 813 and y 421, still inside the 900 x 450 canvas.
        painter.setBrush(QColor(0, 0, 0));
        painter.drawRoundedRect(panel.translated(9.0, 9.0), 22.0, 22.0);
        QLinearGradient fill(0, panel.top(), 0, panel.bottom());
        fill.setColorAt(0.0, QColor(26, 28, 84));
        fill.setColorAt(1.0, QColor(8, 8, 30));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(46, 86, 236), 5.0));
        painter.drawRoundedRect(panel, 22.0, 22.0);
        // Without this the inner border would be filled and hide the panel's gradient.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(150, 180, 255), 2.0));
        painter.drawRoundedRect(panel.adjusted(10.0, 10.0, -10.0, -10.0), 14.0, 14.0);

        const QPainterPath letters =
            fitted(textPath(faces.bold, QStringLiteral("GAME OVER")), QRectF(140, 96, 620, 150));
        // Outline and extrusion reach beyond the box given to fitted: at most to y 246 + 10 + 6 =
        // 262, which stays clear of the ghosts, whose boxes begin at 330 - 38 = 292.
        drawLettering(painter, letters,
                      {QColor(255, 240, 110), QColor(255, 150, 26), QColor(214, 36, 20), QColor(40, 0, 12), 12.0,
                       QColor(112, 10, 22), 10});
        // The four ghosts that won, dancing under the words.
        constexpr std::array<double, 4> xs = {294.0, 398.0, 502.0, 606.0};
        // The centres are 104 apart, leaving 28 px between boxes, and the row is centred on x 450.
        // Frames 0, 3, 6 and 9 keep the ghosts out of step.
        for (int colour = 0; colour < 4; ++colour) {
            drawGhostAt(painter, QPointF(xs[colour], 330.0), 76.0, colour, colour * 3, false);
        }
    });
    return canvas.toSpritePair();
}

SpritePair highscoreTitle(const Faces& faces) {
    SpriteCanvas canvas(327, 77);
    canvas.paint([&faces](QPainter& painter) {
        // The box leaves more room on the right and below, because the extrusion adds 3 px and 5
        // px there and the outline another 2.5.
        const QPainterPath letters = fitted(textPath(faces.bold, QStringLiteral("HIGHSCORER")), QRectF(8, 8, 306, 54));
        drawLettering(painter, letters,
                      {QColor(255, 250, 196), QColor(246, 196, 46), QColor(176, 100, 10), QColor(56, 26, 0), 5.0,
                       QColor(120, 60, 0), 5});
    });
    return canvas.toSpritePair();
}

QImage aboutPicture(const Faces& faces) {
    SpriteCanvas canvas(540, 344);
    canvas.paint([&faces](QPainter& painter) {
        QLinearGradient sky(0, 0, 0, 344);
        sky.setColorAt(0.0, QColor(16, 20, 70));
        sky.setColorAt(1.0, QColor(4, 4, 18));
        painter.fillRect(QRectF(0, 0, 540, 344), sky);
        // The double wall of a maze round the picture.
        painter.setBrush(Qt::NoBrush);
        for (const double inset : {10.0, 18.0}) {
            painter.setPen(QPen(QColor(46, 86, 236), 3.0));
            painter.drawRoundedRect(QRectF(inset, inset, 540 - 2 * inset, 344 - 2 * inset), 14, 14);
        }
        const QPainterPath title = fitted(textPath(faces.bold, QStringLiteral("Knuspolin")), QRectF(52, 40, 436, 104));
        drawLettering(painter, title,
                      {QColor(255, 250, 170), QColor(255, 200, 20), QColor(224, 110, 0), QColor(40, 14, 0), 8.0,
                       QColor(120, 40, 10), 7});
        // The chase: the figure eats its way left along a row of pills, the ghosts behind it.
        for (int i = 0; i < 7; ++i) {
            drawSmallPill(painter, QPointF(90.0 + 24.0 * i, 214.0), 4.0, QColor(255, 200, 160));
        }
        drawFigure(painter, QPointF(282.0, 214.0), 24.0, 0, 38.0, PlayerLook::Shaded, playerColours());
        // Boxes of 44 px at 46 px distance nearly touch. The last one ends at x 510, inside the
        // inner wall at 522.
        for (int colour = 0; colour < 4; ++colour) {
            drawGhostAt(painter, QPointF(350.0 + 46.0 * colour, 214.0), 44.0, colour, 2 * colour, false);
        }
        const QPainterPath version =
            fitted(textPath(faces.regular, QStringLiteral("Version 1.0")), QRectF(200, 272, 140, 22));
        // The letters here are small and get a fill alone; a pen left over from an earlier shape
        // would thicken them.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 212, 255));
        painter.drawPath(version);
    });
    // The large pill at the end of the row.
    shadePill(canvas, QPointF(62.0, 214.0), kLargePillRadiusPx, 0);
    return canvas.toPlain(QColor(0, 0, 0));
}

QImage normalPillPreview() {
    // The shaded pill sits in the exact middle, 43 / 2 and 24 / 2, with a small pill 16.5 px to
    // either side for comparison.
    return preview(43, 24, [](SpriteCanvas& canvas) {
        canvas.paint([](QPainter& painter) {
            drawSmallPill(painter, QPointF(5.0, 12.0), 2.5, QColor(255, 200, 160));
            drawSmallPill(painter, QPointF(38.0, 12.0), 2.5, QColor(255, 200, 160));
        });
        shadePill(canvas, QPointF(21.5, 12.0), kLargePillRadiusPx, 0);
    });
}

QImage bigPillPreview() {
    return preview(54, 33, [](SpriteCanvas& canvas) {
        canvas.paint([](QPainter& painter) {
            drawSmallPill(painter, QPointF(6.0, 16.5), 2.5, QColor(255, 200, 160));
            drawSmallPill(painter, QPointF(48.0, 16.5), 2.5, QColor(255, 200, 160));
        });
        shadePill(canvas, QPointF(27.0, 16.5), kBigPillRadiusPx, 0);
    });
}

QImage flatFigurePreview() {
    return preview(45, 25, [](SpriteCanvas& canvas) {
        canvas.paint([](QPainter& painter) {
            drawFigure(painter, QPointF(19.0, 12.5), 10.5, 1, 34.0, PlayerLook::Flat, playerColours());
            drawSmallPill(painter, QPointF(38.0, 12.5), 2.5, QColor(255, 200, 160));
        });
    });
}

QImage shadedFigurePreview() {
    return preview(52, 32, [](SpriteCanvas& canvas) {
        canvas.paint([](QPainter& painter) {
            drawFigure(painter, QPointF(21.0, 15.0), 12.0, 1, 34.0, PlayerLook::Shaded, playerColours());
            drawSmallPill(painter, QPointF(44.0, 15.0), 2.5, QColor(255, 200, 160));
        });
    });
}

QImage windowIcon(int sizePx) {
    SpriteCanvas canvas(sizePx, sizePx);
    canvas.paint([sizePx](QPainter& painter) {
        // The drawing is laid out for 64 x 64 and the painter scales it: 16 px gives 0.25. The
        // cast matters, since in whole numbers 16 / 64 would be 0.
        const double scale = static_cast<double>(sizePx) / kWindowIconPx;
        painter.scale(scale, scale);
        drawFigure(painter, QPointF(32.0, 32.0), 29.0, 1, 38.0, PlayerLook::Flat, playerColours());
    });
    return canvas.toTransparent();
}

}  // namespace knuspolin::picturegen
