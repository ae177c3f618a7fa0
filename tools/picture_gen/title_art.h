#pragma once

#include "tools/picture_gen/sprite_canvas.h"

#include <QImage>
#include <QRawFont>

namespace knuspolin::picturegen {

// The faces of the lettering, read straight from their font files so that the pictures never
// depend on what the machine's font configuration would pick.
struct Faces {
    QRawFont bold;
    QRawFont regular;
};

SpritePair gameOverPicture(const Faces& faces);
SpritePair highscoreTitle(const Faces& faces);
QImage aboutPicture(const Faces& faces);

// The previews of the appearance dialog.
QImage normalPillPreview();
QImage bigPillPreview();
QImage flatFigurePreview();
QImage shadedFigurePreview();

// The window icon with transparency: 64 x 64 among the game's pictures, other
// sizes for the desktop's icon theme, all from the same drawing.
inline constexpr int kWindowIconPx = 64;
QImage windowIcon(int sizePx = kWindowIconPx);

}  // namespace knuspolin::picturegen
