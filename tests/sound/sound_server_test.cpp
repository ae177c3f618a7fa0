// The cues as a player hears them: the real window and game thread play
// through the real sound player into a sound server of the test's own, whose
// output is recorded and held against the log of the cues asked for. Each
// sequence that sleeps on the window thread while its cue plays (the death,
// the game over, the finale), the game thread's cues (the pills) and the
// cues around the message boxes must start at once and sound for as long as
// one cue at a time allows.
#include "sound_server.h"
#include "app/game_menu.h"
#include "app/main_window.h"
#include "app/pulse_sound_player.h"
#include "evidence/evidence_support.h"
#include "heard_cues.h"
#include "media/cue_catalogue.h"
#include "platform/memory_settings_store.h"
#include "support/owned_state.h"
#include "support/qt_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>

namespace knuspolin::testing {
namespace {

// One server for the whole program, started before Qt first looks for an
// audio device: Qt connects to the server it finds then, once.
// It is stopped, and its folder removed, once all tests have run.
std::unique_ptr<SoundServer>& theServer() {
    static std::unique_ptr<SoundServer> instance;
    return instance;
}

SoundServer& server() {
    std::unique_ptr<SoundServer>& instance = theServer();
    if (!instance) {
        instance = std::make_unique<SoundServer>();
        if (instance->running()) qputenv("PULSE_SERVER", instance->address().toLocal8Bit());
    }
    return *instance;
}

class StopTheServer final : public ::testing::Environment {
public:
    void TearDown() override { theServer().reset(); }
};
[[maybe_unused]] ::testing::Environment* const kStopTheServer =
    ::testing::AddGlobalTestEnvironment(new StopTheServer);  // gtest owns it

// Real time with the waits cut to a quarter: the finale's long wait still
// sleeps on the window thread, only shorter.
class ShortClock final : public Clock {
public:
    std::uint32_t nowMs() override { return system_.nowMs(); }
    void sleepMs(int ms) override { system_.sleepMs(ms / 4); }

private:
    SystemClock system_;
};

// Levels of one corridor in row 7, walls all round; each row 30 tiles.
using Grid = std::array<const char*, 15>;
constexpr const char* kWall = "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYY";
constexpr Grid corridor(const char* row7) {
    return {kWall, kWall, kWall, kWall, kWall, kWall, kWall, row7, kWall, kWall, kWall, kWall, kWall, kWall, kWall};
}
// A ghost coming down the corridor at the figure.
constexpr Grid kCaughtLevel = corridor("YP------ZYYYYYYYYYYYYYYYYYYYYY");
// A large pill in front of the figure and a ghost at the corridor's end; a
// walled-in pill keeps the level from ending with the large one.
constexpr Grid kHuntLevel = corridor("YPX--------ZYYYYYYYIYYYYYYYYYY");
// One pill, and no ghost.
constexpr Grid kOnePillLevel = corridor("YPIYYYYYYYYYYYYYYYYYYYYYYYYYYY");

// A box or dialog stays open long enough for the cue before it to sound out,
// as a player reading it would keep it; the level file dialog is given the
// file's full path in its name field, as a player may type it.
constexpr int kWatchMs = 20;
constexpr int kModalOpenMs = 600;
void closeSlowly(QWidget* modal, int round, const QString& file) {
    if (round * kWatchMs < kModalOpenMs) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file);
        static_cast<QDialog*>(dialog)->accept();
        return;
    }
    closeModal(modal);
}

// One run: the recorder on the sink, the real player behind the cue log,
// and the game's window on the given clock.
class SoundRun {
public:
    explicit SoundRun(Clock& clock)
        : recorder_(server()),
          log_(player_),
          store_(StoreStatus::Ready),
          closer_([this](QWidget* modal, int round) { closeSlowly(modal, round, levelFile_); }, kWatchMs) {
        WindowOptions options;
        options.nativeFileDialog = false;
        options.watchSizeMove = false;
        window_ = std::make_unique<MainWindow>(ScreenMetrics{1280, 1024, 41, 4, 4},
                                               WindowServices{clock, log_, store_, false}, options);
    }
    ~SoundRun() {
        if (window_) window_->close();
    }

    Game& game() { return window_->game(); }

    // Once the recording runs: the window as it opens, with its level 1
    // notice. False when nothing could be recorded.
    bool start() {
        if (!recorder_.waitUntilRecording()) return false;
        window_->create();
        window_->show();
        settle();
        return true;
    }

    // "&Level laden" with the grid written to a file.
    void loadLevel(const Grid& grid) {
        levelFile_ = folder_.filePath(QStringLiteral("Gang.lev"));
        QFile file(levelFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const char* row : grid) file.write(QByteArray(row) + '\n');
        file.close();
        window_->runCommand(kCmdLoadLevel);
        settle();
    }

    // Keeps pressing the key, as a player does, until the cue has been asked
    // for; keys pressed during a sequence are dropped by the game.
    bool pressUntil(Qt::Key key, int cueId, int timeoutMs = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (!asked(cueId)) {
            if (waited.elapsed() > timeoutMs) {
                std::printf("%s", table(hear()).c_str());
                return false;
            }
            QTest::keyClick(window_.get(), key);
            QTest::qWait(100);
        }
        return true;
    }

    void press(Qt::Key key) { QTest::keyClick(window_.get(), key); }

    bool asked(int cueId) const {
        const std::vector<LoggedCue> entries = log_.entries();
        return std::any_of(entries.begin(), entries.end(), [&](const LoggedCue& c) { return c.cueId == cueId; });
    }

    // Until no box is open and the last cue has sounded out.
    void settle() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            QTest::qWait(50);
            if (QApplication::activeModalWidget() != nullptr) continue;
            const std::vector<LoggedCue> entries = log_.entries();
            if (entries.empty()) return;
            const auto since = std::chrono::steady_clock::now() - entries.back().at;
            if (since > std::chrono::milliseconds(300) + lengthOf(entries.back().cueId)) return;
        }
    }

    // Stops the recording and holds it against the cue log.
    std::vector<HeardCue> hear() {
        const SteadyTime end = std::chrono::steady_clock::now();
        const Recording recording = recorder_.stop();
        keep(recording);
        return hearCues(recording, log_.entries(), end);
    }

private:
    // KNUSPOLIN_SOUND_KEEP names a folder: the recording (raw s16le mono at
    // 48 kHz) and the cue log (id, seconds into the recording) go there, by
    // the test's name, to be listened to or looked at.
    void keep(const Recording& recording) const {
        const QString folder = qEnvironmentVariable("KNUSPOLIN_SOUND_KEEP");
        if (folder.isEmpty()) return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = folder + QLatin1Char('/') +
                             QString::fromLatin1(std::string(test->test_suite_name()) + '.' + test->name())
                                 .replace(QLatin1Char('/'), QLatin1Char('_'));
        QFile samples(name + QStringLiteral(".raw"));
        if (samples.open(QIODevice::WriteOnly)) {
            samples.write(reinterpret_cast<const char*>(recording.samples.data()),
                          static_cast<qint64>(recording.samples.size()) * static_cast<qint64>(sizeof(std::int16_t)));
        }
        QFile cues(name + QStringLiteral(".cues"));
        if (!cues.open(QIODevice::WriteOnly)) return;
        for (const LoggedCue& cue : log_.entries()) {
            cues.write(QByteArray::number(cue.cueId) + ' ' +
                       QByteArray::number(static_cast<double>(recording.sampleAt(cue.at)) / Recording::kRateHz) + '\n');
        }
    }

    static std::chrono::milliseconds lengthOf(int cueId) {
        const CueInfo* cue = findCue(cueId);
        if (cue == nullptr) return {};
        return std::chrono::milliseconds(1000LL * cue->dataBytes / cue->channels / cue->sampleRateHz);
    }

    SinkRecorder recorder_;
    PulseSoundPlayer player_;
    CueLog log_;
    MemorySettingsStore store_;
    QTemporaryDir folder_;
    QString levelFile_;
    evidence::ModalWatcher closer_;
    std::unique_ptr<MainWindow> window_;
};

// Every cue of the run heard as allowed, and the ones the sequence is made of among them.
void expectHeardAsAllowed(SoundRun& run, const std::vector<int>& sequence) {
    const std::vector<HeardCue> cues = run.hear();
    const std::string heard = table(cues);
    std::printf("%s", heard.c_str());
    for (const int cueId : sequence) {
        EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [&](const HeardCue& c) { return c.cueId == cueId; }))
            << "cue " << cueId << " was never asked for\n"
            << heard;
    }
    std::string said;
    for (const std::string& fault : faults(cues)) said += fault + "\n";
    EXPECT_TRUE(said.empty()) << said << heard;
}

constexpr const char* kNotRecorded = "the sink's monitor could not be recorded";

class CuesThroughASoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server().running()) << "no sound server, so no cue could be heard: "
                                        << server().failure().toStdString();
    }
};

// A level played with one key held down until a cue is asked for, and then
// a moment more before the game is paused.
struct PlayedLevel {
    const char* name;
    const Grid* grid;
    Qt::Key key;
    int untilCue;
    int thenMs;
    bool ends;                  // the game is over by then
    std::vector<int> sequence;  // the cues it is about
};

const PlayedLevel kPlayedLevels[] = {
    // Caught three times: the death sequence twice, then the game over.
    {"TheDeathSequencesAndTheGameOver",
     &kCaughtLevel,
     Qt::Key_Left,
     kGameOverCueId,
     0,
     true,
     {kCaughtCueId, kLifeLostCueId, kLifeGainedCueId, kGameOverCueId}},
    {"TheLargePillAndTheGhostEaten",
     &kHuntLevel,
     Qt::Key_Right,
     kGhostEatenCueId,
     800,
     false,
     {kLargePillCueId, kGhostEatenCueId}},
    // The end waits half a second after the last pill before its box.
    {"TheLastPillAndTheLevelsEnd",
     &kOnePillLevel,
     Qt::Key_Right,
     kSmallPillCueId,
     1000,
     true,
     {kSmallPillCueId, kAttentionCueId, kClickCueId}},
};

void PrintTo(const PlayedLevel& level, std::ostream* out) { *out << level.name; }

class CuesOfALevel : public CuesThroughASoundServer, public ::testing::WithParamInterface<PlayedLevel> {};

TEST_P(CuesOfALevel, AreHeardWholeAndOnTime) {
    const PlayedLevel& level = GetParam();
    SystemClock clock;
    SoundRun run(clock);
    ASSERT_TRUE(run.start()) << kNotRecorded;
    run.loadLevel(*level.grid);
    ASSERT_TRUE(run.pressUntil(level.key, level.untilCue)) << "cue " << level.untilCue << " was never asked for";
    QTest::qWait(level.thenMs);
    run.press(Qt::Key_Pause);
    run.settle();
    EXPECT_EQ(run.game().gameEnded(), level.ends ? 1 : 0);
    expectHeardAsAllowed(run, level.sequence);
}

INSTANTIATE_TEST_SUITE_P(Played, CuesOfALevel, ::testing::ValuesIn(kPlayedLevels),
                         [](const ::testing::TestParamInfo<PlayedLevel>& info) { return info.param.name; });

TEST_F(CuesThroughASoundServer, TheFinale) {
    ShortClock clock;
    SoundRun run(clock);
    ASSERT_TRUE(run.start()) << kNotRecorded;
    {
        OwnedState owned(run.game());
        run.game().setUpLevel(25, Game::kBuiltinSource);
    }
    // As the window has it when the last pill of the last level is eaten.
    run.game().handleLevelDone(run.game().levelTag());
    run.settle();
    expectHeardAsAllowed(run, {kFinaleCueId, kClickCueId});
}

}  // namespace
}  // namespace knuspolin::testing
