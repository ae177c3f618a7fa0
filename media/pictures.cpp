#include "media/pictures.h"

#include "media/picture_catalogue.h"

#include <QFile>
#include <QImage>
#include <QString>

namespace knuspolin {
namespace {

// A picture missing from the resources gives a stand-in of its size: a
// paint image black and a mask image white (so nothing is drawn), a plain
// picture black. Nothing ever draws from an empty surface.
Surface standIn(int id) {
    const PictureInfo* info = findPicture(id);
    if (info == nullptr) return Surface(1, 1);
    Surface picture(info->widthPx, info->heightPx);
    picture.fill(info->role == PictureRole::Mask ? 0xFFFFFF : 0x000000);
    return picture;
}

}  // namespace

Surface loadPicture(int id) {
    const QString path = QString::fromStdString(picturePath(id));
    if (QFile::exists(path)) {
        const QImage image(path);
        if (!image.isNull()) return Surface(image);
    }
    return standIn(id);
}

SpritePair loadSpritePair(int paintId, int maskId) { return SpritePair{loadPicture(paintId), loadPicture(maskId)}; }

}  // namespace knuspolin
