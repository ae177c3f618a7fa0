#include "tools/picture_gen/actor_art.h"

#include "media/picture_catalogue.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace knuspolin::picturegen {
namespace {

constexpr double kPi = std::numbers::pi;

QColor mix(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor scaled(const QColor& c, double factor) {
    auto channel = [factor](int x) { return std::clamp(static_cast<int>(std::lround(x * factor)), 0, 255); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// Direction of a heading in screen coordinates (y grows downwards).
QPointF headingVector(int heading) {
    constexpr std::array<QPointF, 4> vectors = {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)};
    return vectors[heading];
}

// Angle of a heading as QPainterPath measures arcs: degrees anticlockwise from three o'clock.
double headingAngle(int heading) {
    constexpr std::array<double, 4> angles = {180.0, 0.0, 90.0, 270.0};
    return angles[heading];
}

// Where the eye sits: above the mouth for the side views, on the left for up and down.
QPointF eyeOffset(int heading, double radius) {
    const QPointF side = heading <= 1 ? QPointF(0, -1) : QPointF(-1, 0);
    return headingVector(heading) * (0.18 * radius) + side * (0.52 * radius);
}

QPainterPath figurePath(QPointF centre, double radius, int heading, double mouthDeg) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    if (mouthDeg < 0.5) {
        path.addEllipse(box);
        return path;
    }
    // The pie starts at the upper lip and runs round the back of the head to the lower lip;
    // the mouth's corner sits a little behind the centre so that the lips look soft.
    const QPointF corner = centre - headingVector(heading) * (0.12 * radius);
    path.moveTo(corner);
    path.arcTo(box, headingAngle(heading) + mouthDeg, 360.0 - 2.0 * mouthDeg);
    path.closeSubpath();
    return path;
}

void drawEye(QPainter& painter, QPointF at, double radius, const FigureColours& colours) {
    const double eyeR = std::max(1.2, 0.14 * radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.eye);
    painter.drawEllipse(at, eyeR, eyeR);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(at + QPointF(-0.35 * eyeR, -0.35 * eyeR), 0.4 * eyeR, 0.4 * eyeR);
}

void drawClosedMouth(QPainter& painter, QPointF centre, double radius, int heading, const FigureColours& colours) {
    painter.setPen(QPen(colours.outline, std::max(0.8, 0.07 * radius), Qt::SolidLine, Qt::RoundCap));
    const QPointF h = headingVector(heading);
    painter.drawLine(centre + h * (0.15 * radius), centre + h * (0.95 * radius));
}

void drawFlatFigure(QPainter& painter, QPointF centre, double radius, int heading, double mouthDeg,
                    const FigureColours& colours) {
    const double outlineW = std::max(1.0, 0.1 * radius);
    const QPainterPath body = figurePath(centre, radius - outlineW / 2, heading, mouthDeg);
    painter.setPen(QPen(colours.outline, outlineW, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colours.fill);
    painter.drawPath(body);
    // A flat cartoon highlight, clipped to the body so it never leaves the figure.
    painter.save();
    painter.setClipPath(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.light);
    painter.drawEllipse(centre + QPointF(-0.42 * radius, -0.45 * radius), 0.28 * radius, 0.2 * radius);
    painter.restore();
    if (mouthDeg < 0.5) {
        drawClosedMouth(painter, centre, radius, heading, colours);
    }
    drawEye(painter, centre + eyeOffset(heading, radius), radius, colours);
}

void drawShadedFigure(QPainter& painter, QPointF centre, double radius, int heading, double mouthDeg,
                      const FigureColours& colours) {
    const QPainterPath body = figurePath(centre, radius, heading, mouthDeg);
    // The drop shadow: the same silhouette, down and to the right, nearly black.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(14, 12, 22));
    painter.drawPath(body.translated(0.22 * radius, 0.22 * radius));

    QRadialGradient light(centre + QPointF(-0.35 * radius, -0.4 * radius), 1.45 * radius,
                          centre + QPointF(-0.45 * radius, -0.5 * radius));
    light.setColorAt(0.0, QColor(255, 255, 230));
    light.setColorAt(0.15, colours.light);
    light.setColorAt(0.55, colours.fill);
    light.setColorAt(1.0, colours.dark);
    painter.setBrush(light);
    painter.setPen(QPen(scaled(colours.dark, 0.7), std::max(0.7, 0.06 * radius)));
    painter.drawPath(body);
    if (mouthDeg < 0.5) {
        drawClosedMouth(painter, centre, radius, heading, colours);
    }
    drawEye(painter, centre + eyeOffset(heading, radius), radius, colours);
}

}  // namespace

FigureColours playerColours() {
    return {QColor(255, 214, 0), QColor(255, 242, 130), QColor(200, 120, 0), QColor(150, 88, 0), QColor(45, 25, 0)};
}

FigureColours lifeIconColours() {
    return {QColor(232, 36, 36), QColor(255, 150, 140), QColor(150, 10, 10), QColor(110, 0, 0), QColor(40, 0, 0)};
}

double mouthDegrees(int frame) {
    constexpr double widestDeg = 44.0;
    return widestDeg * (1.0 - std::cos(2.0 * kPi * frame / kSheetColumns)) / 2.0;
}

void drawFigure(QPainter& painter, QPointF centre, double radius, int heading, double mouthDeg, PlayerLook look,
                const FigureColours& colours) {
    if (look == PlayerLook::Flat) {
        drawFlatFigure(painter, centre, radius, heading, mouthDeg, colours);
    } else {
        drawShadedFigure(painter, centre, radius, heading, mouthDeg, colours);
    }
}

// --- Ghosts ---

namespace {

constexpr std::array<QColor, 4> kGhostColours = {QColor(56, 112, 255), QColor(238, 44, 44), QColor(36, 190, 72),
                                                 QColor(250, 200, 24)};

// Head, straight sides and a wavy hem whose waves travel once round in the ten frames.
QPainterPath ghostPath(int frame, double bob) {
    constexpr double left = 3.5;
    constexpr double right = 26.5;
    constexpr double headY = 13.0;
    constexpr double hemY = 25.2;
    const double phase = 2.0 * kPi * frame / kSheetColumns;
    QPainterPath path;
    path.moveTo(left, headY + bob);
    path.arcTo(QRectF(left, headY - 11.5 + bob, right - left, 23.0), 180.0, -180.0);
    path.lineTo(right, hemY + bob);
    constexpr int points = 46;
    for (int i = 0; i <= points; ++i) {
        const double x = right - (right - left) * i / points;
        const double wave = std::sin((x - left) * 2.0 * kPi * 3.0 / (right - left) + phase);
        path.lineTo(x, hemY + bob + 2.3 * wave);
    }
    path.closeSubpath();
    return path;
}

void drawGhostBody(QPainter& painter, const QPainterPath& body, const QColor& base) {
    QLinearGradient shade(0, 2, 0, 28);
    shade.setColorAt(0.0, mix(base, QColor(255, 255, 255), 0.35));
    shade.setColorAt(0.45, base);
    shade.setColorAt(1.0, scaled(base, 0.62));
    painter.setPen(QPen(scaled(base, 0.4), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(shade);
    painter.drawPath(body);
    painter.save();
    painter.setClipPath(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(base, QColor(255, 255, 255), 0.6));
    painter.drawEllipse(QPointF(9.0, 6.5), 3.2, 1.7);
    painter.restore();
}

void drawGhostEyes(QPainter& painter, int frame, double bob) {
    const double phase = 2.0 * kPi * frame / kSheetColumns;
    const QPointF look(1.4 * std::sin(phase), 0.5 + 0.7 * std::cos(phase));
    painter.setPen(Qt::NoPen);
    for (double x : {10.3, 19.7}) {
        const QPointF eye(x, 12.0 + bob);
        painter.setBrush(QColor(250, 250, 255));
        painter.drawEllipse(eye, 3.3, 4.1);
        painter.setBrush(QColor(22, 30, 110));
        painter.drawEllipse(eye + look, 1.9, 1.9);
    }
}

// A seeded generator for the cracks, the same on every build.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    double unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / static_cast<double>(1u << 24);
    }

private:
    std::uint32_t state_;
};

// Jagged cracks running in from the edge of the body and stopping short of the face;
// each row of the sheet gets its own jitter, so the four ghosts are not broken alike.
QPainterPath crackPath(int colourIndex) {
    Lcg random(static_cast<std::uint32_t>(101 + colourIndex));
    using Crack = std::array<QPointF, 4>;
    constexpr std::array<Crack, 4> cracks = {{
        {QPointF(13.0, 1.5), QPointF(11.5, 4.0), QPointF(9.5, 5.0), QPointF(8.0, 7.5)},
        {QPointF(26.8, 12.5), QPointF(24.5, 14.5), QPointF(23.8, 17.5), QPointF(25.0, 20.5)},
        {QPointF(10.0, 27.0), QPointF(8.5, 24.5), QPointF(6.5, 23.5), QPointF(5.5, 21.0)},
        {QPointF(17.0, 27.5), QPointF(15.5, 24.0), QPointF(18.0, 23.0), QPointF(20.5, 23.8)},
    }};
    QPainterPath path;
    for (const Crack& crack : cracks) {
        path.moveTo(crack[0]);
        for (std::size_t i = 1; i < crack.size(); ++i) {
            path.lineTo(crack[i] + QPointF(random.unit() - 0.5, random.unit() - 0.5) * 1.4);
        }
    }
    return path;
}

// Frightened ghosts all take one colour, whatever their own: a pale, bluish white that no ghost
// wears otherwise and that is far lighter than the blue, red and green ones, so that a player tells
// at a glance, with or without colour vision, which ghosts may be eaten now.
constexpr QColor kFrightenedColour(228, 234, 255);
constexpr QColor kFrightenedFace(34, 30, 120);

void drawFrightenedGhost(QPainter& painter, int colourIndex, int frame) {
    // The ghost trembles: half a pixel to either side in turn.
    const double shiver = frame % 2 == 0 ? -0.5 : 0.5;
    painter.translate(shiver, 0.0);
    QPainterPath body = ghostPath(frame, 0.0);
    // A chip broken out of the head.
    QPainterPath chip;
    chip.moveTo(17.5, 0.0);
    chip.lineTo(19.5, 4.5);
    chip.lineTo(22.5, 5.0);
    chip.lineTo(24.5, 9.0);
    chip.lineTo(28.0, 8.0);
    chip.lineTo(28.0, 0.0);
    chip.closeSubpath();
    body = body.subtracted(chip);
    drawGhostBody(painter, body, kFrightenedColour);

    painter.save();
    painter.setClipPath(body);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(118, 124, 178), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(crackPath(colourIndex));
    painter.restore();

    // A scared face: small dark eyes and a wobbling mouth.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFrightenedFace);
    painter.drawEllipse(QPointF(11.0, 12.0), 2.0, 2.3);
    painter.drawEllipse(QPointF(19.0, 12.0), 2.0, 2.3);
    QPainterPath mouth;
    mouth.moveTo(8.5, 19.5);
    for (int i = 1; i <= 6; ++i) {
        mouth.lineTo(8.5 + 13.0 * i / 6, 19.5 + (i % 2 == 1 ? -1.6 : 0.0));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFrightenedFace, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mouth);
}

}  // namespace

void drawGhost(QPainter& painter, int colourIndex, int frame, bool frightened) {
    painter.save();
    if (frightened) {
        drawFrightenedGhost(painter, colourIndex, frame);
    } else {
        const double bob = 0.5 * std::sin(4.0 * kPi * frame / kSheetColumns);
        drawGhostBody(painter, ghostPath(frame, bob), kGhostColours[colourIndex]);
        drawGhostEyes(painter, frame, bob);
    }
    painter.restore();
}

// --- Pills ---

void shadePill(SpriteCanvas& canvas, QPointF centre, double radius, int frame) {
    // Meridian stripes turn about the vertical axis; four stripes, so a quarter turn in ten
    // frames brings the ball back to where it started.
    const double turn = (2.0 * kPi / 4.0) * frame / kSheetColumns;
    const double lx = -0.45;
    const double ly = -0.6;
    const double lz = 0.66;
    const QColor yellow(255, 212, 20);
    const QColor stripe(235, 120, 0);
    const QColor rim(130, 70, 0);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    canvas.shade(box, [=](double x, double y) -> std::optional<QColor> {
        const double dx = (x - centre.x()) / radius;
        const double dy = (y - centre.y()) / radius;
        const double rr = dx * dx + dy * dy;
        if (rr > 1.0) {
            return std::nullopt;
        }
        if (rr > std::pow(1.0 - 1.0 / radius, 2)) {
            return rim;
        }
        const double dz = std::sqrt(1.0 - rr);
        const double longitude = std::atan2(dx, dz) + turn;
        const double band = std::cos(4.0 * longitude);
        const double onStripe = std::clamp((band - 0.55) / 0.25, 0.0, 1.0);
        const QColor base = mix(yellow, stripe, onStripe);
        const double diffuse = std::max(0.0, dx * lx + dy * ly + dz * lz);
        const double hx = lx;
        const double hy = ly;
        const double hz = lz + 1.0;
        const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double specular = std::pow(std::max(0.0, (dx * hx + dy * hy + dz * hz) / hl), 40.0);
        QColor lit = scaled(base, 0.38 + 0.72 * diffuse);
        return mix(lit, QColor(255, 255, 255), std::min(1.0, specular * 0.9));
    });
}

SpritePair largePillStrip(double radius) {
    SpriteCanvas canvas(kSheetColumns * kCellPx, kCellPx);
    for (int frame = 0; frame < kSheetColumns; ++frame) {
        shadePill(canvas, QPointF(frame * kCellPx + 15.0, 15.0), radius, frame);
    }
    return canvas.toSpritePair();
}

// --- Sheets ---

SpritePair playerSheet(PlayerLook look) {
    SpriteCanvas canvas(kSheetColumns * kCellPx, kSheetRows * kCellPx);
    canvas.paint([look](QPainter& painter) {
        // The flat figure fills its tile; the shaded one is a little smaller, leaving room for
        // its shadow.
        const double radius = look == PlayerLook::Flat ? 13.2 : 12.0;
        const QPointF offset = look == PlayerLook::Flat ? QPointF(15.0, 15.0) : QPointF(14.0, 14.0);
        for (int heading = 0; heading < kSheetRows; ++heading) {
            for (int frame = 0; frame < kSheetColumns; ++frame) {
                const QPointF centre = QPointF(frame * kCellPx, heading * kCellPx) + offset;
                drawFigure(painter, centre, radius, heading, mouthDegrees(frame), look, playerColours());
            }
        }
    });
    return canvas.toSpritePair();
}

SpritePair ghostSheet(bool frightened) {
    SpriteCanvas canvas(kSheetColumns * kCellPx, kSheetRows * kCellPx);
    canvas.paint([frightened](QPainter& painter) {
        for (int colour = 0; colour < kSheetRows; ++colour) {
            for (int frame = 0; frame < kSheetColumns; ++frame) {
                painter.save();
                painter.translate(frame * kCellPx, colour * kCellPx);
                painter.setClipRect(QRectF(0, 0, kCellPx, kCellPx));
                drawGhost(painter, colour, frame, frightened);
                painter.restore();
            }
        }
    });
    return canvas.toSpritePair();
}

SpritePair lifeIcon() {
    SpriteCanvas canvas(kCellPx, kCellPx);
    canvas.paint([](QPainter& painter) {
        drawFigure(painter, QPointF(15.0, 15.5), 10.5, 1, 34.0, PlayerLook::Flat, lifeIconColours());
    });
    return canvas.toSpritePair();
}

// An energy gauge: a glass tube whose colour runs from cyan at the top to red at the bottom,
// so that the bar, growing downwards, warns when the boost is about to end.
SpritePair boostBar() {
    constexpr double width = 30.0;
    constexpr double height = 450.0;
    const QRectF tube(8.0, 1.5, 14.0, height - 3.0);
    SpriteCanvas canvas(static_cast<int>(width), static_cast<int>(height));
    QPainterPath tubePath;
    tubePath.addRoundedRect(tube, 7.0, 7.0);
    canvas.shade(tube, [&](double x, double y) -> std::optional<QColor> {
        if (!tubePath.contains(QPointF(x, y))) {
            return std::nullopt;
        }
        const double along = y / height;
        const double hue = 190.0 * (1.0 - along);  // cyan, green, yellow, red
        const double across = (x - 15.0) / 7.0;    // -1..1
        const double round = std::sqrt(std::max(0.0, 1.0 - across * across));
        const double value = 0.45 + 0.55 * round;
        QColor colour = QColor::fromHsvF(static_cast<float>(hue / 360.0), 0.9F, static_cast<float>(value));
        // A gloss stripe down the left side of the glass.
        const double gloss = std::exp(-std::pow((across + 0.4) / 0.16, 2));
        return mix(colour, QColor(255, 255, 255), 0.65 * gloss);
    });
    canvas.paint([&](QPainter& painter) {
        painter.setPen(QPen(QColor(30, 30, 48), 1.0));
        for (int line = 1; 15.0 * line < height - 4.0; ++line) {
            const double y = 15.0 * line;
            painter.drawLine(QPointF(tube.left() + 1.0, y), QPointF(tube.right() - 1.0, y));
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(18, 18, 30), 1.5));
        painter.drawPath(tubePath);
    });
    return canvas.toSpritePair();
}

}  // namespace knuspolin::picturegen
