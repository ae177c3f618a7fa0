// The real game thread against a fake window thread: steering, paints,
// level changes and contacts from both sides, and shut-downs at random
// moments, also inside the sequences and during a contact hand-over. Run
// under ThreadSanitizer it must show no report, and it must never hang.
#include "flow_fixture.h"
#include "game/commands.h"
#include "game/game.h"
#include "platform/null_services.h"
#include "support/grids.h"
#include "support/owned_state.h"
#include "support/watchdog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace knuspolin {
namespace {

using namespace std::chrono_literals;

// Virtual time for both threads, with a short real nap per wait so that a
// polling thread does not starve the other one.
class NappingClock final : public Clock {
public:
    std::uint32_t nowMs() override { return time_.nowMs(); }
    void sleepMs(int ms) override {
        time_.advance(ms);
        std::this_thread::sleep_for(20us);
    }

private:
    VirtualClock time_;
};

enum class ShutDownMoment { Idle, WhileTicking, InsideAnimation, InsideMessageBox, DuringHandOver };

// The window thread, played by the test's own thread: a queue of its own
// events beside the game's hand-over, modal boxes that run a few queued
// events as a modal loop does.
class FakeWindow final : public Shell, public HighscoreTable {
public:
    FakeWindow(std::uint32_t seed, ShutDownMoment moment, QString levelPath)
        : rng_(seed), moment_(moment), levelPath_(std::move(levelPath)) {}

    void attach(Game& game) {
        game_ = &game;
        game.onMessageSent = [this](const GameMessage& message) {
            if (message.kind == GameMessage::Kind::LevelDone) {
                ++levelsDone_;
            } else {
                ++contacts_;
                contactWaiting_ = true;
            }
        };
    }

    // Acts for a while, then closes the window at the round's moment.
    void run(int actionsBeforeClosing) {
        window_ = std::this_thread::get_id();
        for (int i = 0; !closed_; ++i) {
            while (!closed_ && runOneEvent()) {
            }
            if (closed_) break;
            if (i == actionsBeforeClosing) armed_ = true;
            if (armed_ && moment_ == ShutDownMoment::Idle) {
                closeAsPlanned();
                break;
            }
            if (armed_ && i > actionsBeforeClosing + 3000) {
                closeWindow();  // the moment did not come
                break;
            }
            if (armed_ && moment_ == ShutDownMoment::WhileTicking) {
                steer();
                std::this_thread::sleep_for(std::chrono::microseconds(pick(0, 200)));
                closeAsPlanned();
                break;
            }
            act();
            waitForTheGameThread();
        }
    }

    int gameThreadFrames() const { return gameThreadFrames_; }
    int framesAfterClosing() const { return framesAfterClosing_; }
    int contacts() const { return contacts_; }
    int setUps() const { return setUps_; }
    int levelsDone() const { return levelsDone_; }
    // Closed at the round's moment rather than by the fallback.
    bool closedAsPlanned() const { return closedAsPlanned_; }

    // Shell.
    Size clientSize() override { return Size{900, 450}; }
    void presentFrame(const Surface& frame, FrameScale) override {
        if (closed_) ++framesAfterClosing_;
        if (std::this_thread::get_id() != window_) ++gameThreadFrames_;
        // Reading the frame as the window's front buffer copy would.
        std::scoped_lock lock(frontMutex_);
        for (int y = 0; y < frame.height(); y += 37) {
            for (int x = 0; x < frame.width(); x += 41) frontChecksum_ += frame.pixel(x, y);
        }
    }
    void invalidate() override {
        ++setUps_;
        post([this] { repaintWhole(); });
    }
    MessageAnswer messageBox(const QString&, const QString&, MessageIcon, MessageButtons buttons) override {
        // A modal loop handles what is waiting meanwhile.
        for (int i = 0; i < 3 && !closed_ && runOneEvent(); ++i) {
        }
        if (armed_ && moment_ == ShutDownMoment::InsideMessageBox && !closed_) closeAsPlanned();
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void pumpOneMessage() override {
        runOneEvent();
        if (armed_ && moment_ == ShutDownMoment::InsideAnimation && !closed_) closeAsPlanned();
    }

    // HighscoreTable.
    QString askForName(int, int) override { return QStringLiteral("Tester"); }
    void runHighscoreCommand() override { game_->resume(); }
    QDate today() override { return QDate(2024, 1, 1); }

private:
    struct Event {
        std::function<void()> run;
    };

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    void post(std::function<void()> run) {
        std::scoped_lock lock(queueMutex_);
        if (!closed_) queue_.push_back(Event{std::move(run)});
    }

    bool runOneEvent() {
        Event event;
        {
            std::scoped_lock lock(queueMutex_);
            if (!queue_.empty()) {
                event = std::move(queue_.front());
                queue_.pop_front();
            }
        }
        if (event.run) {
            event.run();
            return true;
        }
        if (contactWaiting_ && armed_ && moment_ == ShutDownMoment::DuringHandOver) {
            closeAsPlanned();  // the game thread waits in the send: it must be let go
            return false;
        }
        contactWaiting_ = false;
        return game_->handOver().runPending() > 0;
    }

    void closeAsPlanned() {
        closedAsPlanned_ = true;
        closeWindow();
    }

    void closeWindow() {
        game_->shutDown();
        closed_ = true;
        std::scoped_lock lock(queueMutex_);
        queue_.clear();
    }

    // Paces the window by the game: while the game runs, the next action
    // waits for a tick (or a short while), whatever a tick costs in this build.
    void waitForTheGameThread() {
        const int before = gameThreadFrames_;
        const auto giveUp = std::chrono::steady_clock::now() + 20ms;
        while (!game_->paused() && gameThreadFrames_ == before && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(20us);
        }
    }

    void steer() { game_->steer(pick(0, 3)); }

    // A paint of the whole window: the frame is rebuilt at once, or once a
    // running tick has ended.
    void repaintWhole() {
        if (const OwnedTurn turn = game_->stateTurn()) {
            game_->repaint(Rect{0, 0, 900, 450});
            return;
        }
        game_->whenOwned([this] { game_->repaint(Rect{0, 0, 900, 450}); });
    }

    // One thing a user or the window might do.
    void act() {
        Game& game = *game_;
        const int what = pick(0, 999);
        if (what < 200) {
            steer();
        } else if (what < 230) {
            repaintWhole();
        } else if (what < 320) {
            // Nothing: the game thread ticks meanwhile.
        } else if (what < 330) {
            game.pause();
        } else if (what < 340) {
            game.resume();
        } else if (what < 342 || (what < 400 && game.gameEnded())) {
            game.newGame();
        } else if (what < 343) {
            const int intelligence = pick(1, 4);
            game.pause();
            game.whenOwned([&game, intelligence] {
                game.setIntelligence(intelligence);
                game.restartLevel();
            });
        } else if (what < 344) {
            game.startAtPasswordLevel(pick(0, 25));
        } else if (what < 346) {
            // The load command with a small level that is soon cleared.
            WindowRules(game).loadLevelFile(levelPath_);
        } else if (what < 366) {
            // Close to the next extra life, so that the game thread grows icons.
            testing::OwnedState owned(game);
            game.setScore(game.nextLifeStep * game.intelligence * 2000 - 20);
        } else if (what < 380) {
            game.setAnimSpeed(pick(0, 5));
            game.setTickDelay(pick(0, 1));
            game.setModeX(pick(0, 1));
            game.setSound(pick(0, 1));
        } else if (what < 385) {
            game.reseedWindowRandom(static_cast<std::uint32_t>(pick(0, 1 << 30)));
        }
    }

    std::mt19937 rng_;
    ShutDownMoment moment_;
    QString levelPath_;
    Game* game_ = nullptr;
    std::thread::id window_;
    bool armed_ = false;
    bool closedAsPlanned_ = false;
    std::atomic<bool> closed_ = false;
    std::mutex queueMutex_;
    std::deque<Event> queue_;
    std::mutex frontMutex_;
    std::uint64_t frontChecksum_ = 0;
    std::atomic<int> gameThreadFrames_ = 0;
    std::atomic<int> framesAfterClosing_ = 0;
    std::atomic<int> contacts_ = 0;
    std::atomic<bool> contactWaiting_ = false;
    std::atomic<int> levelsDone_ = 0;
    int setUps_ = 0;
};

TEST(GameThread, RunsAgainstTheWindowThreadAndShutsDownCleanlyAtAnyMoment) {
    testing::Watchdog watchdog(std::chrono::seconds(600), "the threaded game test");
    QTemporaryDir folder;
    const QString levelPath = folder.filePath(QStringLiteral("tiny.lev"));
    {
        QFile file(levelPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::gridToText(testing::gridFromText("YYYYYYY\n"
                                                             "YIIPIXY\n"
                                                             "YYYYYYY\n"
                                                             "YZYYYZY\n"))
                       .c_str());
    }

    const ShutDownMoment moments[] = {ShutDownMoment::Idle, ShutDownMoment::WhileTicking,
                                      ShutDownMoment::InsideAnimation, ShutDownMoment::InsideMessageBox,
                                      ShutDownMoment::DuringHandOver};
    std::mt19937 rng(2024);
    int frames = 0;
    int contacts = 0;
    int setUps = 0;
    int levelsDone = 0;
    std::map<ShutDownMoment, int> planned;
    constexpr int kRounds = 20;
    // Levels with many ghosts catch the figure more often.
    const int levels[] = {0, 13, 16, 20, 25, 6, 2};
    for (int round = 0; round < kRounds; ++round) {
        const ShutDownMoment moment = moments[round % std::size(moments)];
        SCOPED_TRACE("round " + std::to_string(round));
        const auto roundStart = std::chrono::steady_clock::now();
        NappingClock clock;
        Random windowRandom(static_cast<std::uint32_t>(round));
        NullSoundPlayer sound;
        FakeWindow window(rng(), moment, levelPath);
        Game game(GameServices{clock, windowRandom, sound, window, nullptr, &window});
        window.attach(game);

        game.startUp();
        game.setIntelligence(1 + round % 4);
        game.setUpLevel(levels[round % std::size(levels)], Game::kBuiltinSource);
        game.setLives(2);
        game.setScore(0);
        window.invalidate();
        window.run(std::uniform_int_distribution<int>(100, 1500)(rng));

        EXPECT_EQ(game.stopRequested, 1);
        std::this_thread::sleep_for(2ms);
        EXPECT_EQ(window.framesAfterClosing(), 0) << "nothing is drawn once the game has shut down";
        frames += window.gameThreadFrames();
        if (window.closedAsPlanned()) ++planned[moment];
        if (qEnvironmentVariableIsSet("KNUSPOLIN_THREADED_TRACE")) {
            std::printf("round %d moment %d: %d frames, %d contacts, %d set-ups, %s, %lld ms\n", round,
                        static_cast<int>(moment), window.gameThreadFrames(), window.contacts(), window.setUps(),
                        window.closedAsPlanned() ? "as planned" : "fallback",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - roundStart)
                                                   .count()));
            std::fflush(stdout);
        }
        contacts += window.contacts();
        setUps += window.setUps();
        levelsDone += window.levelsDone();
    }
    std::printf("%d frames from the game thread, %d contacts, %d set-ups, %d levels done\n", frames, contacts, setUps,
                levelsDone);
    EXPECT_GT(frames, 2000);
    EXPECT_GT(contacts, 5);
    EXPECT_GT(setUps, 50);
    EXPECT_GT(levelsDone, 0);
    for (const ShutDownMoment moment : {ShutDownMoment::WhileTicking, ShutDownMoment::InsideAnimation,
                                        ShutDownMoment::InsideMessageBox, ShutDownMoment::DuringHandOver}) {
        EXPECT_GT(planned[moment], 0) << "shut down at moment " << static_cast<int>(moment);
    }
}

// A game destroyed without a shut-down still ends its thread.
TEST(GameThread, EndsWithTheGameEvenWithoutAShutDown) {
    testing::Watchdog watchdog(std::chrono::seconds(120), "the game's own end");
    NappingClock clock;
    Random windowRandom(1);
    NullSoundPlayer sound;
    NullShell shell;
    {
        Game game(GameServices{clock, windowRandom, sound, shell});
        game.startUp();
        ASSERT_EQ(game.setUpLevel(0, Game::kBuiltinSource), SetUpResult::Done);
        game.startPlay();
        std::this_thread::sleep_for(5ms);
    }
    SUCCEED();
}

using testing::FlowTest;

// The game thread on virtual time: paused it polls every 50 ms; running, it
// polls every 10 ms and starts a tick only once more than tickDelayMs has
// passed since the previous tick started.
class PollingTest : public FlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PollingTest, TicksStartMoreThanTheDelayApart) {
    const int delay = GetParam();
    playGrid(testing::kStandingFigure);
    game.setTickDelay(delay);
    int pausedPolls = 0;
    platform.clock.onSleep = [&](int ms) {
        if (ms == 50 && ++pausedPolls == 3) steer(kLeft);
    };
    std::vector<std::uint32_t> tickTimes;
    platform.shell.onFrame = [&] {
        tickTimes.push_back(platform.clock.nowMs());
        if (tickTimes.size() == 20) game.stopRequested = 1;
    };

    std::thread gameThread([&] { game.runGameThread(); });
    gameThread.join();

    ASSERT_EQ(tickTimes.size(), 20u);
    for (std::size_t i = 1; i < tickTimes.size(); ++i) {
        const std::uint32_t apart = tickTimes[i] - tickTimes[i - 1];
        EXPECT_GE(apart, static_cast<std::uint32_t>(delay + 1));
        EXPECT_LT(apart, static_cast<std::uint32_t>(delay + 1 + 10)) << "polled every 10 ms";
    }
    const std::vector<std::string> sleeps = platform.log.only({"sleep"});
    ASSERT_GE(sleeps.size(), 3u);
    for (std::size_t i = 0; i < sleeps.size(); ++i) {
        EXPECT_EQ(sleeps[i], i < 3 ? "sleep 50" : "sleep 10") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, PollingTest, ::testing::Values(0, 7, 50));

TEST_F(FlowTest, TheGameThreadLeavesItsLoopWhenStopIsRequested) {
    playGrid(testing::kStandingFigure);
    game.stopRequested = 1;
    std::thread gameThread([&] { game.runGameThread(); });
    gameThread.join();
    EXPECT_TRUE(log().empty());
}

}  // namespace
}  // namespace knuspolin
