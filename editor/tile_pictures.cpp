#include "editor/tile_pictures.h"

#include "maze/tile_alphabet.h"
#include "media/picture_catalogue.h"
#include "media/pictures.h"

namespace knuspolin::editor {
namespace {

// The first frame of a sheet row of a sprite pair: where the mask is white
// the destination stays, so there the picture is transparent.
QImage spriteCell(const SpritePair& pair, int x, int y) {
    QImage cell(kTilePx, kTilePx, QImage::Format_ARGB32);
    for (int dy = 0; dy < kTilePx; ++dy) {
        for (int dx = 0; dx < kTilePx; ++dx) {
            const bool background = (pair.mask.pixel(x + dx, y + dy) & 0xFFFFFFu) == 0xFFFFFFu;
            cell.setPixel(dx, dy, background ? 0u : 0xFF000000u | pair.paint.pixel(x + dx, y + dy));
        }
    }
    return cell;
}

}  // namespace

TilePictures::TilePictures() {
    setSheet(0);
    const SpritePair player = loadSpritePair(kPlayerFlatPaintId, kPlayerFlatMaskId);
    // The figure's sheet row 1 looks to the right.
    player_ = spriteCell(player, 0, kTilePx);
    const SpritePair ghosts = loadSpritePair(kGhostPaintId, kGhostMaskId);
    for (int colour = 0; colour < 4; ++colour) ghosts_[colour] = spriteCell(ghosts, 0, colour * kTilePx);
    largePill_ = spriteCell(loadSpritePair(kLargePillPaintId, kLargePillMaskId), 0, 0);
}

void TilePictures::setSheet(int levelIndex) {
    if (levelIndex == sheet_ || levelIndex < 0 || levelIndex >= kTileSheetCount) return;
    sheet_ = levelIndex;
    sheetImage_ = loadPicture(tileSheetPictureId(levelIndex)).image();
}

QRect TilePictures::cellOf(unsigned char c) const {
    SheetCell cell = kFloorCell;
    if (c == tile::kSmallPill) cell = kPillCell;
    if (const std::optional<SheetCell> wall = wallCell(c)) cell = *wall;
    return QRect(cell.x, cell.y, kTilePx, kTilePx);
}

}  // namespace knuspolin::editor
