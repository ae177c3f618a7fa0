#pragma once

#include <QColor>
#include <QImage>

#include <array>

namespace knuspolin::picturegen {

// The look of one level: the wall texture and the colours of everything else. A wall texture
// repeats every 30 pixels both ways, so that wall tiles side by side join without a seam.
struct TileTheme {
    const char* name = nullptr;
    QColor (*wall)(int x, int y) = nullptr;  // x, y: 0..29 inside the cell
    QColor lit;                              // the 1-pixel light line on a wall's top and left ends
    QColor shadow;                           // the 2-pixel dark line on its bottom and right ends
    QColor floor;
    QColor house;  // the ghost house's wall strips, with their own light and shadow lines
    QColor houseLit;
    QColor houseShadow;
    QColor pill;
};

// The 26 looks, indexed by built-in level index.
const std::array<TileTheme, 26>& tileThemes();

// A 120 x 180 sheet of 4 x 6 cells: the wall pieces, the ghost house pieces, floor and pill.
QImage paintTileSheet(const TileTheme& theme);

}  // namespace knuspolin::picturegen
