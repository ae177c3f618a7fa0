#pragma once

#include "platform/geometry.h"

#include <QImage>

#include <span>

namespace knuspolin {

// Where the window's picture goes straight from the thread that presented a
// frame, without a repaint through the window system's event loop: the
// parts just redrawn reach the screen before present() returns. Called under
// the presenter's lock, so the picture holds still meanwhile.
class PictureOutput {
public:
    virtual ~PictureOutput() = default;

    // The rectangles of the picture (in its own pixels) just redrawn.
    virtual void show(const QImage& picture, std::span<const Rect> redrawn) = 0;
    // All of it, and the background around it where the client area is
    // larger than the picture: the window was exposed, resized or rebuilt.
    virtual void showAll(const QImage& picture) = 0;

    // A black picture of that size in memory the output shows without a
    // copy, or a null image: the presenter then makes its own.
    virtual QImage newPicture(Size size) {
        (void)size;
        return {};
    }
    // Returns once the output has read all it was shown: before the picture
    // is drawn into again.
    virtual void waitUntilRead() {}
};

}  // namespace knuspolin
