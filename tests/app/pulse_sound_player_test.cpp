// The sound player: a cue asked for on any thread starts at once, a new one
// replaces the one playing, and a machine without sound never makes the
// caller wait or hear about it.
#include "app/pulse_sound_player.h"

#include "media/cue_catalogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace knuspolin::testing {
namespace {

TEST(PulseSoundPlayer, EveryCueReadsAsItsCatalogueSays) {
    for (const CueInfo& cue : kCues) {
        const CueWave wave = readCueWave(cue.id);
        EXPECT_EQ(wave.channels, cue.channels) << cue.id;
        EXPECT_EQ(wave.rateHz, cue.sampleRateHz) << cue.id;
        EXPECT_EQ(wave.samples.size(), cue.dataBytes) << cue.id;
    }
    EXPECT_TRUE(readCueWave(12345).samples.isEmpty());
}

TEST(PulseSoundPlayer, StartsTheNewestCueFromEitherThreadAtOnce) {
    PulseSoundPlayer player;
    player.play(kAttentionCueId);
    EXPECT_EQ(player.lastStartedCue(), kAttentionCueId);
    player.play(12345);  // no such cue: nothing changes
    EXPECT_EQ(player.lastStartedCue(), kAttentionCueId);

    std::thread gameThread([&] { player.play(kSmallPillCueId); });
    gameThread.join();
    EXPECT_EQ(player.lastStartedCue(), kSmallPillCueId) << "started on the game thread itself";

    // Both threads at once, in quick succession: each call replaces the cue
    // instead of waiting for it, and none is lost to the other thread.
    std::atomic<bool> go = false;
    std::thread other([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) player.play(kLargePillCueId);
    });
    go = true;
    for (int i = 0; i < 200; ++i) player.play(kSmallPillCueId);
    other.join();
    player.play(kClickCueId);
    EXPECT_EQ(player.lastStartedCue(), kClickCueId);
}

// What the player says on the terminal while the cues are asked for.
class StderrCapture {
public:
    StderrCapture() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QByteArray said() {
        restore();
        QFile written(file_.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_{[] { return QStringLiteral("/tmp/knuspolin-stderr-XXXXXX"); }()};
    bool opened_ = file_.open();
    int saved_;
};

TEST(PulseSoundPlayer, WithoutASoundServerIsSilentQuickAndSaysNothingPerCue) {
    // No server to be found: no device, or one that plays into nothing.
    qputenv("PULSE_SERVER", "unix:/nonexistent/knuspolin-no-server");
    PulseSoundPlayer player;
    qunsetenv("PULSE_SERVER");
    StderrCapture terminal;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        for (const CueInfo& cue : kCues) player.play(cue.id);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(terminal.said(), QByteArray());
    EXPECT_EQ(player.lastStartedCue(), kFinaleCueId);
    EXPECT_LT(took, std::chrono::seconds(1)) << "1100 cues must not wait for a device";
}

}  // namespace
}  // namespace knuspolin::testing
