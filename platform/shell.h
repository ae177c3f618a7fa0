#pragma once

#include "platform/geometry.h"
#include "platform/surface.h"

#include <QDate>
#include <QString>

namespace knuspolin {

enum class MessageIcon { Warning, Information, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// How a finished 900 x 450 frame reaches the window.
enum class FrameScale {
    Stretched,  // over the whole client area
    Unscaled,   // 1:1 at (0, 0), as in Mode X
};

// Where the frames go. The game thread shows its ticks' frames through it,
// so neither call may wait for the window thread.
class Display {
public:
    virtual ~Display() = default;
    // The client area's size; the client rectangle is (0, 0, w, h).
    virtual Size clientSize() = 0;
    // Copies the frame into the window's picture and asks for a repaint.
    virtual void presentFrame(const Surface& frame, FrameScale scale) = 0;
    // Window thread: invalidates the whole client area; the paint that
    // follows recomposes.
    virtual void invalidate() = 0;
};

// The window thread's modal boxes and dialogs, and the user's calendar.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box on the main window; the text is data, never a format.
    virtual MessageAnswer messageBox(const QString& text, const QString& caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // The name entry of a new highscore (dialog 362), modal, shown with
    // highscoreCongratulation(rank, score) (game/highscores.h). It cannot be
    // cancelled; the result is the name as typed, without the leading space
    // the table adds.
    virtual QString askForName(int rank, int score) = 0;
    // Today in the user's calendar, for a new entry's date.
    virtual QDate today() = 0;
};

// The window's queue, as the death sequence serves it between its frames.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles what is waiting in the window's queue, dropping steering keys.
    // The window may even be closed here: the sequence looks at
    // Game::stopRequested afterwards and stops.
    virtual void pumpOneMessage() = 0;
    // After the death sequence: steering keys still waiting go with it, so
    // that the level waits for a new one.
    virtual void discardSteeringKeys() {}
};

// A window that is all three.
class Shell : public Display, public Dialogs, public EventPump {};

}  // namespace knuspolin
