/*
 * Integer arithmetic places windows and dialogs and keeps the picture at 2:1. Nothing here holds
 * state: sizes come in as arguments, and the screen-dependent rules read the caller's
 * ScreenMetrics. Client areas are sized first, then widened by borders and caption to give a frame
 * rectangle to centre.
 */
#include "platform/window_geometry.h"

#include <algorithm>

namespace knuspolin {
namespace {

// One axis of centreOnParent; the lower bound is applied first, so a dialog
// larger than the screen ends up with its far edge on the screen's far edge.
int centredStart(int ownerStart, int ownerLength, int length, int screenLength) {
    int start = ownerStart + (ownerLength - length) / 2;
    if (start < 0) start = 0;
    if (start >= screenLength - length) start = screenLength - length;
    return start;
}

}  // namespace

PixelPos centreOnParent(Rect owner, Size dialog, const ScreenMetrics& screen) {
    return PixelPos{centredStart(owner.x, owner.w, dialog.w, screen.screenWidth),
                    centredStart(owner.y, owner.h, dialog.h, screen.screenHeight)};
}

Rect initialWindowRect(const ScreenMetrics& screen) {
    // Dividing before doubling keeps the width even, so its half is exact: 1366 gives 512, then
    // 1024.
    const int clientWidth = 2 * ((3 * screen.screenWidth) / 8);
    const int width = clientWidth + 2 * screen.frameWidth;
    const int height = clientWidth / 2 + screen.captionMenuHeight + 2 * screen.frameHeight;
    return Rect{(screen.screenWidth - width) / 2, (screen.screenHeight - height) / 2, width, height};
}

Size clientSizeForWidth(int proposedWidth, const ScreenMetrics& screen, int narrowestWidth) {
    int width = (proposedWidth / 2) * 2;
    width = std::min(width, screen.screenWidth - 2 * screen.frameWidth);
    // Applied last, so the narrowest width wins even over the screen limit.
    width = std::max(width, narrowestWidth);
    return Size{width, width / 2};
}

int narrowestClientWidth(int menuBarRowWidth) {
    const int width = std::max(kMinClientWidth, menuBarRowWidth);
    // An odd 301 becomes 302, so the lower bound in clientSizeForWidth cannot bring back an odd
    // width.
    return width + width % 2;
}

Size largestClientIn(Size space, int menuBarHeight, const ScreenMetrics& screen) {
    // Twice the height left is the widest 2:1 fit: 1000 x 420 with a 20 pixel bar proposes 800.
    return clientSizeForWidth(std::min(space.w, 2 * (space.h - menuBarHeight)), screen);
}

Rect modeXWindowRect(const ScreenMetrics& screen) {
    const int width = kModeXClientWidth + 2 * screen.frameWidth;
    const int height = kModeXClientHeight + screen.captionMenuHeight + 2 * screen.frameHeight;
    return Rect{(screen.screenWidth - width) / 2, (screen.screenHeight - height) / 2, width, height};
}

Rect centredPictureRect(Size area) {
    // An area of 500 x 200 gives 400 x 200 at (50, 0).
    const int width = std::min(area.w, 2 * area.h);
    const int height = width / 2;
    return Rect{(area.w - width) / 2, (area.h - height) / 2, width, height};
}

}  // namespace knuspolin
