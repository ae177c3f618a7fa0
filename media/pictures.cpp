#include "media/pictures.h"

#include <QFile>
#include <QImage>
#include <QString>

namespace knuspolin {
namespace {

struct PictureSize {
    int id;
    int w;
    int h;
};

constexpr PictureSize kSizes[] = {
    {226, 300, 120}, {227, 300, 120}, {291, 300, 120}, {290, 300, 120}, {303, 30, 450}, {302, 30, 450}, {308, 300, 120},
    {307, 300, 120}, {324, 300, 120}, {325, 300, 120}, {349, 300, 30},  {350, 300, 30}, {295, 300, 30}, {293, 300, 30},
    {310, 30, 30},   {309, 30, 30},   {318, 900, 450}, {317, 900, 450}, {360, 327, 77}, {361, 327, 77}, {288, 540, 344},
    {298, 43, 24},   {297, 54, 33},   {299, 45, 25},   {300, 52, 32},
};

constexpr bool isTileSheet(int id) { return id >= 237 && id <= 262; }
constexpr bool isMaskPicture(int id) {
    return id == 227 || id == 290 || id == 302 || id == 307 || id == 325 || id == 350 || id == 293 || id == 309 ||
           id == 317 || id == 361;
}

// Until the generated pictures are built in: a grey block for a paint image
// and a matching mask, or a plain two-tone tile sheet.
Surface standIn(int id) {
    if (isTileSheet(id)) {
        Surface sheet(120, 180);
        sheet.fill(0x202060);
        Surface floor(30, 30);
        floor.fill(0x000000);
        sheet.blit(RasterOp::Copy, 60, 150, 30, 30, floor, 0, 0);
        sheet.blit(RasterOp::Copy, 90, 150, 30, 30, floor, 0, 0);
        return sheet;
    }
    for (const PictureSize& size : kSizes) {
        if (size.id == id) {
            Surface picture(size.w, size.h);
            picture.fill(isMaskPicture(id) ? 0xFFFFFF : 0x000000);
            return picture;
        }
    }
    return Surface(1, 1);
}

}  // namespace

Surface loadPicture(int id) {
    const QString path = QStringLiteral(":/bitmaps/%1.png").arg(id);
    if (QFile::exists(path)) {
        const QImage image(path);
        if (!image.isNull()) return Surface(image);
    }
    return standIn(id);
}

SpritePair loadSpritePair(int paintId, int maskId) { return SpritePair{loadPicture(paintId), loadPicture(maskId)}; }

}  // namespace knuspolin
