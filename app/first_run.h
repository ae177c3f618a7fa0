#pragma once

#include <QString>

class QWidget;

namespace knuspolin {

class Clock;
class Game;
class SettingsStore;
struct WindowOptions;

// What the first start works with.
struct FirstRun {
    Game& game;
    SettingsStore& store;
    Clock& clock;
    QWidget* window;  // owner of the notices that belong to the window
    const WindowOptions& options;
};

// The first start for a user: the game is started up with level 1, the score
// font is installed, every setting and the empty highscore table are written
// with their defaults and applied, and the display notices and the welcome
// are shown. Runs before the window is first shown.
void firstRunSetUp(FirstRun& run);

// Where the first start copies the font file on this platform.
QString defaultFontFolder();

// The notice about the display's colour depth, empty for 9 to 16 bits.
struct ColourDepthNotice {
    QString caption;
    QString text;
};
ColourDepthNotice colourDepthNotice(int bitsPerPixel);

}  // namespace knuspolin
