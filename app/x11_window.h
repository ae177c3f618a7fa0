#pragma once

#include <QMargins>

class QWidget;

namespace knuspolin::x11 {

// Whether an EWMH window manager runs on the X server (_NET_SUPPORTING_WM_CHECK
// on the root window). Without one, nobody honours size hints.
bool windowManagerRunning();
// Adds to the window's WM_NORMAL_HINTS what Qt does not write: the 2:1
// aspect ratio, with the menu bar's height as base size (the window manager
// subtracts the base size before it applies the ratio, so it is the picture
// below the menu bar that stays 2:1), and even widths. Qt rewrites the hints
// whenever the size constraints change, so call it again after every change.
void addAspectHint(QWidget* window, int baseHeight);
// Asks the window manager for a sizing border without a caption (Motif
// hints), what the hidden-menu mode shows: Qt has no flags for it, and a
// window without a caption gets no border from Qt either. Call after every
// change of the window flags, which rewrites the hints.
void showBorderWithoutCaption(QWidget* window);
// The frame the window manager has put round the window
// (_NET_FRAME_EXTENTS): left, top, right, bottom; empty without one.
QMargins frameExtents(QWidget* window);
// Sends what Qt has queued for the X server now, for the caption blinking,
// which keeps the window thread busy while it runs.
void flush();
// Sends what is queued and waits for the X server to answer: everything sent
// before has reached it.
void sync();
// Whether a connection to the X server named by DISPLAY can be made, tried
// before Qt starts (Qt aborts the process when it cannot connect).
bool canConnect();

}  // namespace knuspolin::x11
