#pragma once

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
