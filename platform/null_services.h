#pragma once

#include "platform/shell.h"
#include "platform/sound_player.h"

namespace knuspolin {

// Services for running the game without a window or sound: the level tool,
// benchmarks. A 900 x 450 client area; frames and cues go nowhere; every
// message box is answered as if OK (or Yes) was pressed.
class NullSoundPlayer final : public SoundPlayer {
public:
    void play(int) override {}
};

class NullShell : public Shell {
public:
    Size clientSize() override { return Size{900, 450}; }
    void presentFrame(const Surface&, FrameScale) override {}
    void invalidate() override {}
    MessageAnswer messageBox(const QString&, const QString&, MessageIcon, MessageButtons buttons) override {
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    // No name is asked: an empty one is stored. The date is the system's.
    QString askForName(int, int) override { return QString(); }
    QDate today() override { return QDate::currentDate(); }
    void pumpOneMessage() override {}
};

}  // namespace knuspolin
