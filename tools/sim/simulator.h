#pragma once

#include "game/commands.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/memory_settings_store.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/sound_player.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace knuspolin::sim {

// The keys the simulated window's keyboard handler knows.
enum class SimKey { Left, Right, Up, Down, Return, Space, Pause };

std::optional<SimKey> keyFromName(const std::string& name);
// "F:KEY,F:KEY,...": the keys by frame, in the order given. False with a
// message for anything else.
bool parseKeySchedule(const std::string& spec, std::map<int, std::vector<SimKey>>& keys, std::string& error);

struct SimOptions {
    int level = 1;      // built-in level number 1..26
    QString levelFile;  // a user level instead, when not empty
    int intelligence = 3;
    std::uint32_t seed = 1;        // the game thread's generator
    std::uint32_t windowSeed = 2;  // the window thread's generator
    int sound = 1;
    std::map<int, std::vector<SimKey>> keys;
    int frames = 1000;
    bool untilEnd = false;
    QString name = QStringLiteral("SIM");
};

// What one frame did: whether a tick ran, and what happened, in order.
struct FrameRecord {
    bool ticked = false;
    std::vector<std::string> events;
};

class SimWindow;

// Plays the real Game without a window or a game thread: virtual time,
// message boxes answered with OK, the name dialog with the given name,
// settings in memory with the first-run defaults. Each frame handles the
// frame's keys as the window's keyboard handler does, then runs one tick
// unless the game is paused, with everything the tick sets off on the window
// side finished before the frame ends.
class Simulator {
public:
    explicit Simulator(SimOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Sets the level up as a new game does; false with a message when the
    // level cannot be played.
    bool setUp(std::string& error);
    FrameRecord runFrame(int frame);

    // The frame's line of output and the last line.
    std::string frameLine(int frame, const FrameRecord& record) const;
    std::string endLine(int frames) const;

    Game& game() { return *game_; }
    int ticks() const { return ticks_; }

private:
    bool loadLevelFile(std::string& error);
    void press(SimKey key);

    SimOptions options_;
    VirtualClock clock_;
    Random windowRandom_;
    Random gameRandom_;
    MemorySettingsStore store_{StoreStatus::New};
    std::unique_ptr<SimWindow> window_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<WindowRules> rules_;
    int ticks_ = 0;
};

}  // namespace knuspolin::sim
