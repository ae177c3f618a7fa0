#pragma once

// The pictures the editor draws a level with: one of the game's 26 tile
// sheets, and the figure, the ghosts and the large pill as pictures with a
// transparent background, made from the game's sprite pairs.
#include "maze/level_grid.h"

#include <QImage>
#include <QRect>

namespace knuspolin::editor {

class TilePictures {
public:
    TilePictures();

    // The tile sheet of built-in level index 0..25.
    void setSheet(int levelIndex);
    int sheet() const { return sheet_; }

    // The sheet and the 30 x 30 source rectangle a tile character draws
    // (the floor for characters that show no cell of their own).
    const QImage& sheetImage() const { return sheetImage_; }
    QRect cellOf(unsigned char c) const;

    const QImage& player() const { return player_; }
    // The ghost of colour 0..3.
    const QImage& ghost(int colour) const { return ghosts_[colour % 4]; }
    const QImage& largePill() const { return largePill_; }

private:
    int sheet_ = -1;
    QImage sheetImage_;
    QImage player_;
    QImage ghosts_[4];
    QImage largePill_;
};

}  // namespace knuspolin::editor
