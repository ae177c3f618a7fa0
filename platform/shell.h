#pragma once

#include "platform/geometry.h"
#include "platform/surface.h"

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

// What game code asks of the main window. The window implements it; tests
// and the simulator use recording doubles.
//
// The game thread calls clientSize, presentFrame, postLevelDone and
// sendGhostContact, all but the last while it holds the game's state lock.
// So none of them may wait for the window thread, and the window must never
// call into Game while it holds a lock that these calls take (such as the
// front buffer's).
class Shell {
public:
    virtual ~Shell() = default;

    // The client area's size; the client rectangle is (0, 0, w, h). From
    // either thread, without waiting (a copy kept by the window thread).
    virtual Size clientSize() = 0;
    // Copies the frame into the window's picture and asks for a repaint.
    // Callable from the game thread.
    virtual void presentFrame(const Surface& frame, FrameScale scale) = 0;
    // Invalidates the whole client area; the paint that follows recomposes.
    virtual void invalidate() = 0;
    // A modal message box on the main window; the text is data, never a format.
    virtual MessageAnswer messageBox(const QString& text, const QString& caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // Game thread: posts WM_LEVEL_DONE to the window thread.
    virtual void postLevelDone() = 0;
    // Game thread: sends WM_GHOST_CONTACT. The window thread is to call
    // Game::handleGhostContact(collisionCode); this returns once that call
    // has returned. The state lock is not held meanwhile, so the handler and
    // whatever it pumps may use the game freely.
    // It must also return, whether the handler ran or not, as soon as the
    // game is shutting down (Game::stopRequested set: shutDown sets it, wakes
    // the game thread and then waits for it, possibly from inside the
    // handler itself): wait in short slices that watch the flag, never in an
    // unbounded blocking call, and hold no lock that window code takes.
    virtual void sendGhostContact(int collisionCode) = 0;
    // Window thread, inside an animation: handles what is waiting in the
    // window's queue, dropping steering keys. The window may even be closed
    // here: the sequence looks at Game::stopRequested afterwards and stops.
    virtual void pumpOneMessage() = 0;
};

}  // namespace knuspolin
