#pragma once

#include "platform/geometry.h"

namespace knuspolin {

// The screen and frame sizes the window's placement rules read: taken once at
// program start and never refreshed, so a later change of the screen does not
// move the rules under a running game.
struct ScreenMetrics {
    int screenWidth = 0;
    int screenHeight = 0;
    int captionMenuHeight = 0;  // the caption and the menu bar together
    int frameWidth = 0;         // the sizing border on the left and on the right
    int frameHeight = 0;        // the sizing border at the top and at the bottom
};

inline constexpr int kMinClientWidth = 250;
inline constexpr int kModeXClientWidth = 900;
inline constexpr int kModeXClientHeight = 450;

// Where a dialog of size `dialog` opens: centred on its owner's rectangle,
// then pushed back onto the screen (left and top edges first).
PixelPos centreOnParent(Rect owner, Size dialog, const ScreenMetrics& screen);

// The window's rectangle at start, frame included: a client area of
// 2 x (3 x screenWidth / 8) by half that, centred on the screen.
Rect initialWindowRect(const ScreenMetrics& screen);

// The size rule: the client area a proposed client width turns into. The
// width is made even and kept between the narrowest width (250, or more where
// the menu bar needs more to stay on one row) and the screen width less the
// sizing borders; the height is always half the width.
Size clientSizeForWidth(int proposedWidth, const ScreenMetrics& screen, int narrowestWidth = kMinClientWidth);

// The narrowest client width: 250, or the width the menu bar needs for one
// row (0 without a menu bar), rounded up to even.
int narrowestClientWidth(int menuBarRowWidth);

// The largest client area below a menu bar of the given height that fits in
// `space` (what the window manager gives a maximised window, menu bar
// included) and keeps the size rule: the picture's size, 2:1.
Size largestClientIn(Size space, int menuBarHeight, const ScreenMetrics& screen);

// The window's rectangle in Mode X, frame included: a client area of exactly
// 900 x 450, centred on the screen.
Rect modeXWindowRect(const ScreenMetrics& screen);

// The largest 2:1 rectangle inside an area of the given size, centred in it:
// where the platform lets the window take another shape, the picture keeps
// its proportions and the rest shows the window's background.
Rect centredPictureRect(Size area);

}  // namespace knuspolin
