// The Qt sound player: cues start on the GUI thread, whichever thread asks,
// and a machine without sound never makes the caller wait.
#include "app/qt_sound_player.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace knuspolin::testing {
namespace {

TEST(QtSoundPlayer, StartsAtOnceOnTheGuiThreadAndQueuedFromOthers) {
    QtSoundPlayer player;
    player.play(266);
    EXPECT_EQ(player.lastStartedCue(), 266);
    player.play(12345);  // no such cue
    EXPECT_EQ(player.lastStartedCue(), 266);

    std::thread gameThread([&] { player.play(268); });
    gameThread.join();
    EXPECT_EQ(player.lastStartedCue(), 266) << "not started on the game thread";
    EXPECT_TRUE(waitFor([&] { return player.lastStartedCue() == 268; }));

    // Quick succession replaces the cue instead of waiting for it.
    for (int i = 0; i < 50; ++i) player.play(i % 2 ? 268 : 301);
    EXPECT_EQ(player.lastStartedCue(), 268);
}

}  // namespace
}  // namespace knuspolin::testing
