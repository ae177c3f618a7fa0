// The real window and the real game thread under a storm of input at full
// speed (Speed 0): steering keys, menu commands with their dialogs answered
// at random, level changes, ghost contacts and their sequences, sizing, and
// the window closed at a random moment, also in the middle of a sequence or
// while the game thread waits in a contact hand-over. Every round must end,
// under a watchdog, without a crash; run under ThreadSanitizer it must show
// no report.
//
// KNUSPOLIN_STRESS_ROUNDS sets the number of rounds (the test command runs a
// short form; tests/evidence/long_runs.sh runs 500).
#include "app/game_menu.h"
#include "app/main_window.h"
#include "app/sound_player_factory.h"
#include "game/highscores.h"
#include "game/passwords.h"
#include "game/settings.h"
#include "maze/level_grid.h"
#include "platform/memory_settings_store.h"
#include "support/environment_count.h"
#include "support/recording_sound.h"
#include "support/watchdog.h"
#include "tests/evidence/evidence_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <utility>

namespace knuspolin {
namespace {

using evidence::ModalWatcher;

// Under ThreadSanitizer everything runs several times slower; the rounds
// last longer, so that the game thread gets as far.
#if defined(__SANITIZE_THREAD__)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif

int rounds() {
#if defined(__SANITIZE_THREAD__)
    constexpr int kShortForm = 12;
#else
    constexpr int kShortForm = 40;
#endif
    return static_cast<int>(testing::countFromEnvironment("KNUSPOLIN_STRESS_ROUNDS", kShortForm));
}

// Small levels, so that levels are cleared and ghosts meet the figure often.
const char* const kSmallLevels[] = {
    // Two ghosts in the open beside the figure.
    "YYYYYYYYYY\n"
    "YZIIIIIIZY\n"
    "YIYYIYYXIY\n"
    "YIIIPIIIIY\n"
    "YYYYYYYYYY\n",
    // A ghost that leaves its house through a door, and pills all round.
    "YYYYYYYYYYYY\n"
    "YXIIIIIIIIXY\n"
    "YIYYY_YYYYIY\n"
    "YIYZZ-ZZYYIY\n"
    "YIYYYYYYYYIY\n"
    "YIIIIPIIIIIY\n"
    "YYYYYYYYYYYY\n",
    // Three pills in a row and a ghost walled in for good: cleared in a few
    // steps, so that a level ends now and then even with random keys.
    "YYYYYY\n"
    "YIPIXY\n"
    "YYYYYY\n"
    "YZYYYY\n",
};

constexpr int kSmallLevelCount = static_cast<int>(std::size(kSmallLevels));

QString writeLevel(const QString& path, const char* rows) {
    LevelGrid grid;
    grid.cells().fill('Y');
    int row = 0;
    int col = 0;
    for (const char* c = rows; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++row;
            col = 0;
            continue;
        }
        if (isInsideGrid(col, row)) grid.set(col, row, static_cast<unsigned char>(*c));
        ++col;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (int r = 0; r < kGridRows; ++r) {
            for (int c = 0; c < kGridColumns; ++c) file.putChar(static_cast<char>(grid.at(c, r)));
            file.putChar('\n');
        }
    }
    return path;
}

// The cues are counted, and played by the game's own player, which hands
// those of the game thread over to the window thread.
class CountedSound final : public SoundPlayer {
public:
    explicit CountedSound(SoundPlayer& player) : player_(player) {}
    void play(int cueId) override {
        recorded_.play(cueId);
        player_.play(cueId);
    }
    std::vector<int> cues() const { return recorded_.cues(); }

private:
    SoundPlayer& player_;
    testing::RecordingSoundPlayer recorded_;
};

struct StressCounts {
    int rounds = 0;
    int actions = 0;
    int commands = 0;
    int modals = 0;
    int contacts = 0;    // death or ghost-eaten sequences begun (cues 312 and 323)
    int pillsEaten = 0;  // by the game thread (cue 268, with sound on)
    int levelsDone = 0;  // user levels cleared
    int closedInSequence = 0;
    int closedInModal = 0;
};

// One round: a window created (now and then as the first start), played at
// random and closed at a random moment, then destroyed.
class StressRound {
public:
    StressRound(std::uint32_t seed, const QStringList& levelFiles, SoundPlayer& player, StressCounts& counts)
        : rng_(seed),
          levelFiles_(levelFiles),
          counts_(counts),
          sound_(player),
          store_(pick(0, 9) == 0 ? StoreStatus::New : StoreStatus::Ready) {
        if (store_.status() == StoreStatus::Ready) {
            writeFirstRunSettings(store_);
            resetHighscores(store_);
        }
        window_ = evidence::makeWindow(clock_, sound_, store_, fonts_, pick(0, 1) == 1);
        closeAfterMs_ = (pick(0, 2) == 0 ? pick(0, 50) : pick(50, 2000)) * kSlowdown;
        startWithSmallLevel_ = pick(0, 1) == 1;
        forceCloseInModal_ = pick(0, 9) == 0;
        closeInSequence_ = pick(0, 3) == 0;
    }

    void run() {
        ModalWatcher answers([this](QWidget* modal, int round) { answer(modal, round); }, 1);
        window_->create();
        window_->show();
        sinceStart_.start();
        // The input comes from the main loop and from inside the sequences,
        // which take messages while they play.
        QTimer input;
        input.setInterval(kSlowdown == 1 ? 1 : 10);
        QObject::connect(&input, &QTimer::timeout, [this] { act(); });
        input.start();
        runMainLoopUntil([this] { return closed_; });
        input.stop();
        Game& game = window_->game();
        EXPECT_EQ(game.stopRequested.load(), 1) << "closing stops the game thread";
        // What is still open closes; then the window goes, from the main loop.
        runMainLoopUntil([] { return QApplication::activeModalWidget() == nullptr; });
        window_.reset();
        countCues();
        ++counts_.rounds;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // A main loop, as the game runs in one; the watchdog ends a round that
    // never gets there.
    static void runMainLoopUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (done()) loop.quit();
        });
        look.start(1);
        loop.exec();
    }

    bool modalOpen() const { return QApplication::activeModalWidget() != nullptr; }

    void closeWindow() {
        if (closed_) return;
        closed_ = true;

        if (modalOpen()) ++counts_.closedInModal;
        // A death or ghost-eaten sequence holds the game state while it plays.
        if (window_->game().ownedHere()) ++counts_.closedInSequence;
        window_->close();
    }

    // One thing the user does, while the window takes input: no modal is
    // open (a blocked window gets no keys, clicks or close box).
    void act() {
        if (closed_ || reentered_) return;
        if (modalOpen()) return;
        reentered_ = true;
        ++counts_.actions;
        // A sequence that takes messages while it plays (the figure caught)
        // holds the game state meanwhile.
        const bool inSequence = window_->game().ownedHere();
        if (sinceStart_.elapsed() >= closeAfterMs_ || (closeInSequence_ && inSequence)) {
            closeWindow();
            reentered_ = false;
            return;
        }
        loadedFirst_ = loadedFirst_ || (startWithSmallLevel_ && actions_ == 0);
        const int what = std::exchange(startWithSmallLevel_, false) ? 699 : pick(0, 1999);
        ++actions_;
        if (what < 500) {
            static constexpr Qt::Key kSteer[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            QTest::keyClick(window_.get(), kSteer[pick(0, 3)]);
        } else if (what < 520) {
            QTest::keyClick(window_.get(), pick(0, 1) ? Qt::Key_4 : Qt::Key_6, Qt::KeypadModifier);
        } else if (what < 540) {
            QTest::keyClick(window_.get(), Qt::Key_Pause);
        } else if (what < 560) {
            QTest::keyClick(window_.get(), pick(0, 1) ? Qt::Key_Return : Qt::Key_Space);
        } else if (what < 575) {
            // The window manager sizes the window.
            const int width = pick(400, 1400);
            window_->resize(width, width / 2 + 30);
        } else if (what < 585) {
            window_->update();
        } else if (what < 699) {
            command();
        } else if (what < 700) {
            trigger(kCmdLoadLevel);
        } else if (what < 702) {
            trigger(kCmdExit);
            closed_ = true;
        }
        // Anything else: the game thread plays on meanwhile.
        reentered_ = false;
    }

    void command() {
        static constexpr int kCommands[] = {kCmdNewGame,      kCmdAbout,        kCmdSound,     kCmdLoadLevel,
                                            kCmdLoadLevel,    kCmdLoadLevel,    kCmdAnimSpeed, kCmdAppearance,
                                            kCmdIntelligence, kCmdIntelligence, kCmdPassword,  kCmdPassword,
                                            kCmdHighscores,   kCmdSpeed,        kCmdToggleMenu};
        trigger(kCommands[pick(0, static_cast<int>(std::size(kCommands)) - 1)]);
    }

    // As a click on the menu item does; with the menu hidden, as the popup
    // menu's item does.
    void trigger(int id) {
        ++counts_.commands;

        QAction* action = window_->menuBar()->findChild<QAction*>(QStringLiteral("action%1").arg(id));
        if (action != nullptr && window_->menuShown()) {
            action->trigger();
        } else {
            window_->runCommand(id);
        }
    }

    // Each modal answered after a few looks, in one of its ways; now and
    // then the window is closed meanwhile, as no user can.
    void answer(QWidget* modal, int round) {
        if (round == 0) {
            ++counts_.modals;
            wait_ = pick(0, 3);
            const auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr && box->text().contains(QLatin1String("erfolgreich abgeschlossen")))
                ++counts_.levelsDone;
        }
        if (round < wait_) return;
        // Not during the first start's notices: the window is not shown yet.
        if (forceCloseInModal_ && !closed_ && window_->isVisible() && pick(0, 3) == 0) closeWindow();
        const QString name = modal->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const QList<QAbstractButton*> buttons = box->buttons();
            if (!buttons.isEmpty()) buttons.value(pick(0, static_cast<int>(buttons.size()) - 1))->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The small levels most of the time, the others now and then.
            const int size = static_cast<int>(levelFiles_.size());
            int choice = pick(0, 2) != 0 ? pick(0, kSmallLevelCount - 1) : pick(0, size);
            // A round that starts with a small level starts where the ghosts are close.
            if (std::exchange(firstPick_, false) && loadedFirst_) choice = 0;
            if (choice == levelFiles_.size()) {
                files->reject();
            } else {
                files->selectFile(levelFiles_[choice]);
                static_cast<QDialog*>(files)->accept();
            }
        } else if (name == QLatin1String("PasswordDialog")) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
            if (pick(0, 3) == 0) {
                evidence::buttonNamed(modal, "cancelButton")->click();
                return;
            }
            Random random(static_cast<std::uint32_t>(pick(1, 1 << 20)));
            edit->setText(pick(0, 3) == 0 ? QStringLiteral("XXXX") : makePassword(pick(1, 26), random));
            evidence::buttonNamed(modal, "okButton")->click();
            // A refused code leaves the dialog open with its message first.
            if (modal->isVisible()) evidence::buttonNamed(modal, "cancelButton")->click();
        } else if (name == QLatin1String("NameEntryDialog")) {
            modal->findChild<QLineEdit*>(QStringLiteral("nameEdit"))
                ->setText(QStringLiteral("Stress %1").arg(pick(0, 99)));
            evidence::buttonNamed(modal, "okButton")->click();
        } else if (name == QLatin1String("HighscoreDialog")) {
            evidence::buttonNamed(modal, pick(0, 4) == 0 ? "resetButton" : "okButton")->click();
            if (modal->isVisible()) evidence::buttonNamed(modal, "okButton")->click();
        } else if (name == QLatin1String("AboutDialog")) {
            QTest::mouseClick(modal, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        } else if (name == QLatin1String("AnimSpeedDialog") || name == QLatin1String("SpeedDialog")) {
            if (auto* slider = modal->findChild<QSlider*>(QStringLiteral("trackbar"))) {
                slider->setValue(pick(slider->minimum(), std::min(slider->maximum(), 2)));
            }
            if (auto* modeX = evidence::buttonNamed(modal, "modeXButton"); modeX != nullptr && pick(0, 5) == 0) {
                modeX->click();
            }
            if (modal->isVisible()) evidence::buttonNamed(modal, "okButton")->click();
        } else if (name == QLatin1String("AppearanceDialog")) {
            for (auto* choice : modal->findChildren<QRadioButton*>()) {
                if (pick(0, 1) == 0) choice->click();
            }
            evidence::buttonNamed(modal, "okButton")->click();
        } else if (name == QLatin1String("IntelligenceDialog")) {
            if (auto* slider = modal->findChild<QSlider*>(QStringLiteral("trackbar"))) slider->setValue(pick(1, 4));
            evidence::buttonNamed(modal, pick(0, 2) == 0 ? "cancelButton" : "okButton")->click();
        } else {
            testing::closeModal(modal);
        }
    }

    void countCues() {
        for (const int cue : sound_.cues()) {
            if (cue == 312 || cue == 323) ++counts_.contacts;
            if (cue == 268) ++counts_.pillsEaten;
        }
    }

    std::mt19937 rng_;
    const QStringList& levelFiles_;
    StressCounts& counts_;
    QTemporaryDir fonts_;
    testing::FastClock clock_;
    CountedSound sound_;
    MemorySettingsStore store_;
    std::unique_ptr<MainWindow> window_;
    int closeAfterMs_ = 0;
    bool startWithSmallLevel_ = false;
    bool loadedFirst_ = false;
    bool firstPick_ = true;
    int actions_ = 0;
    bool forceCloseInModal_ = false;
    bool closeInSequence_ = false;
    QElapsedTimer sinceStart_;
    int wait_ = 0;
    bool closed_ = false;
    bool reentered_ = false;
};

TEST(WindowUnderStress, EveryRoundEndsCleanlyWhereverTheWindowIsClosed) {
    QTemporaryDir folder;
    QStringList levelFiles;
    for (std::size_t i = 0; i < std::size(kSmallLevels); ++i) {
        levelFiles << writeLevel(folder.filePath(QStringLiteral("small%1.lev").arg(i)), kSmallLevels[i]);
    }
    levelFiles << QStringLiteral(KNUSPOLIN_TEST_DATA "/level18.lev")
               << QStringLiteral(KNUSPOLIN_TEST_DATA "/broken.lev") << folder.filePath(QStringLiteral("gone.lev"))
               << folder.filePath(QStringLiteral("grid.txt"));

    const std::unique_ptr<SoundPlayer> player = makeSoundPlayer();
    StressCounts counts;
    // KNUSPOLIN_STRESS_FIRST replays a round by its number.
    const int from = static_cast<int>(testing::countFromEnvironment("KNUSPOLIN_STRESS_FIRST", 0));
    const int n = rounds();
    for (int round = from; round < from + n; ++round) {
        const std::string what = "stress round " + std::to_string(round);
        SCOPED_TRACE(what);
        const testing::Watchdog watchdog(std::chrono::seconds(120), what.c_str());
        StressRound stress(static_cast<std::uint32_t>(20261218 + round), levelFiles, *player, counts);
        stress.run();
        if (HasFatalFailure()) return;
    }
    std::printf(
        "%d rounds: %d actions, %d commands, %d dialogs and boxes, %d small pills eaten, %d contact "
        "sequences, %d levels cleared; closed %d times during a sequence, %d times with a dialog open\n",
        counts.rounds, counts.actions, counts.commands, counts.modals, counts.pillsEaten, counts.contacts,
        counts.levelsDone, counts.closedInSequence, counts.closedInModal);
    EXPECT_EQ(counts.rounds, n);
    if (n >= 20) {
        EXPECT_GT(counts.contacts, 0) << "the ghosts met the figure";
    }
}

}  // namespace
}  // namespace knuspolin
