#pragma once

#include "game/dialogs.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/memory_settings_store.h"
#include "platform/shell.h"
#include "platform/sound_player.h"
#include "support/scripted_random.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace knuspolin::testing {

// One ordered record of what the game did to the outside world: cues,
// waits, frames, message boxes, posts. Sequences are checked against it.
class EventLog {
public:
    void add(std::string event) {
        std::scoped_lock lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const {
        std::scoped_lock lock(mutex_);
        return events_;
    }
    // The events that start with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> kept;
        for (const std::string& e : events()) {
            for (std::string_view p : prefixes) {
                if (std::string_view(e).substr(0, p.size()) == p) {
                    kept.push_back(e);
                    break;
                }
            }
        }
        return kept;
    }
    int count(std::string_view event) const {
        int n = 0;
        for (const std::string& e : events()) n += e == event ? 1 : 0;
        return n;
    }
    void clear() {
        std::scoped_lock lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// Virtual time that writes every wait into the log as "sleep N".
class LoggingClock final : public Clock {
public:
    explicit LoggingClock(EventLog& log) : log_(log) {}
    std::uint32_t nowMs() override { return time_.nowMs(); }
    void sleepMs(int ms) override {
        if (logSleeps) log_.add("sleep " + std::to_string(ms));
        time_.sleepMs(ms);
        if (onSleep) onSleep(ms);
    }
    void advance(int ms) { time_.advance(ms); }
    bool logSleeps = true;
    std::function<void(int)> onSleep;

private:
    EventLog& log_;
    VirtualClock time_;
};

// Cues as "cue N"; onCue runs before the cue is logged.
class LoggingSound final : public SoundPlayer {
public:
    explicit LoggingSound(EventLog& log) : log_(log) {}
    void play(int cueId) override {
        if (onCue) onCue(cueId);
        log_.add("cue " + std::to_string(cueId));
    }
    std::function<void(int)> onCue;

private:
    EventLog& log_;
};

// A window that logs what the game asks of it: "frame" (stretched) or
// "frame 1:1", "box CAPTION", "invalidate", "pump". Boxes are answered OK
// (Yes for a question) unless answer says otherwise.
class FlowShell final : public Shell {
public:
    struct Box {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
    };

    explicit FlowShell(EventLog& log) : log_(log) {}

    Size clientSize() override { return client; }
    void presentFrame(const Surface& frame, FrameScale scale) override {
        log_.add(scale == FrameScale::Stretched ? "frame" : "frame 1:1");
        if (keepFrames) frames.push_back(frame.image().copy());
        ++framesPresented;
        if (onFrame) onFrame();
    }
    void invalidate() override {
        log_.add("invalidate");
        if (onInvalidate) onInvalidate();
    }
    MessageAnswer messageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override {
        log_.add("box " + caption.toStdString());
        boxes.push_back(Box{text, caption, icon, buttons});
        if (onBox) onBox(boxes.back());
        if (answer) return answer(boxes.back());
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void pumpOneMessage() override {
        log_.add("pump");
        if (onPump) onPump();
    }

    Size client{900, 450};
    bool keepFrames = false;
    std::vector<QImage> frames;
    int framesPresented = 0;
    std::vector<Box> boxes;
    std::function<MessageAnswer(const Box&)> answer;
    std::function<void(const Box&)> onBox;
    std::function<void()> onPump;
    std::function<void()> onInvalidate;
    std::function<void()> onFrame;
    // The name entry answered with name, logged as "name R S"; today is date.
    QString askForName(int rank, int score) override {
        log_.add("name " + std::to_string(rank) + " " + std::to_string(score));
        return name;
    }
    QDate today() override { return date; }
    QString name = QStringLiteral("Jörg");
    QDate date{2024, 3, 7};

private:
    EventLog& log_;
};

// The highscore table's command, logged as "highscore table", and the checks.
class FlowTable final : public HighscoreTable {
public:
    explicit FlowTable(EventLog& log) : log_(log) {}
    void runHighscoreCommand() override { log_.add("highscore table"); }
    void highscoreChecked(int rank) override { checks.push_back(rank); }

    std::vector<int> checks;

private:
    EventLog& log_;
};

// Everything a Game needs, all logged into one EventLog.
struct FlowPlatform {
    EventLog log;
    LoggingClock clock{log};
    ScriptedRandom windowRandom{7};
    LoggingSound sound{log};
    FlowShell shell{log};
    MemorySettingsStore store{StoreStatus::Ready};
    FlowTable dialogs{log};

    GameServices services() { return GameServices{clock, windowRandom, sound, shell, &store, &dialogs}; }
    // Logs the game thread's messages as "level done" and "contact C" when
    // they are sent. A contact is handled at once, the tick running on the
    // test's thread; a level done waits in the hand-over until the test runs it.
    void attach(Game& game) {
        game.onMessageSent = [this](const GameMessage& message) {
            if (message.kind == GameMessage::Kind::LevelDone) {
                log.add("level done");
                ++levelDonePosts;
            } else {
                log.add("contact " + std::to_string(message.collisionCode));
            }
        };
    }
    int levelDonePosts = 0;
};

// Writes a grid as a level file into folder and returns its path.
inline QString writeLevelFile(const QTemporaryDir& folder, const QString& name, const std::string& text) {
    QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

}  // namespace knuspolin::testing
