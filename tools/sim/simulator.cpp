/*
 * Drives the game frame by frame and turns its state into JSON lines. SimWindow acts as shell,
 * sound player and highscore table in one and notes what the game asks of it as short texts in a
 * single list. setUp has to succeed first; after that runFrame empties the list, presses the
 * scheduled keys, runs at most one tick and moves the texts into a FrameRecord. frameLine reads
 * the game as it is at that moment, so it belongs between one runFrame and the next.
 */
#include "tools/sim/simulator.h"

#include "game/commands.h"
#include "game/highscores.h"
#include "game/settings.h"
#include "maze/builtin_levels.h"

#include <charconv>

namespace knuspolin::sim {
namespace {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // Where char is signed, the bytes of a letter such as ß are negative; without the
                // cast they would count as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A bool in the list is written as 0 or 1, not as true or false.
void appendArray(std::string& out, std::initializer_list<int> values) {
    out += '[';
    bool first = true;
    for (const int v : values) {
        if (!first) out += ',';
        out += std::to_string(v);
        first = false;
    }
    out += ']';
}

// A minus sign is accepted, so callers check the sign themselves.
bool parseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The password as the message shows it: between the tab and the blank line.
std::string passwordIn(const QString& text) {
    const qsizetype start = text.indexOf(QLatin1Char('\t'));
    if (start < 0) return std::string();
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    // In "x\tABC\n\n" the tab is at 1 and the line break at 5, which gives 5 - 1 - 1 = 3
    // characters. Without a line break, -1 takes the rest of the text.
    return text.mid(start + 1, end < 0 ? -1 : end - start - 1).toStdString();
}

}  // namespace

// Names must match exactly, in lower case; anything else gives no key.
std::optional<SimKey> keyFromName(const std::string& name) {
    static const std::pair<const char*, SimKey> kKeys[] = {
        {"left", SimKey::Left},     {"right", SimKey::Right}, {"up", SimKey::Up},       {"down", SimKey::Down},
        {"return", SimKey::Return}, {"space", SimKey::Space}, {"pause", SimKey::Pause},
    };
    for (const auto& [keyName, key] : kKeys) {
        if (name == keyName) return key;
    }
    return std::nullopt;
}

// Adds to the keys already in the map. Entries read before a faulty one stay there when it returns
// false.
bool parseKeySchedule(const std::string& spec, std::map<int, std::vector<SimKey>>& keys, std::string& error) {
    std::string_view rest(spec);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma the item is the whole rest. A comma at the very end is accepted, since
        // nothing is left to read, but an empty item between two commas is refused.
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t colon = item.find(':');
        int frame = -1;
        if (colon == std::string_view::npos || !parseInt(item.substr(0, colon), frame) || frame < 0) {
            error = "a key is F:KEY with a frame number F: " + std::string(item);
            return false;
        }
        const std::optional<SimKey> key = keyFromName(std::string(item.substr(colon + 1)));
        if (!key) {
            error = "unknown key (left right up down return space pause): " + std::string(item.substr(colon + 1));
            return false;
        }
        // Keys for the same frame keep their order: "3:up,3:space" presses up, then space, in
        // frame 3.
        keys[frame].push_back(*key);
    }
    return true;
}

// The window as the simulator plays it: the events of the frame in order,
// every box answered with OK, the paint after an invalidation done at once.
// What the game thread hands over runs on the same thread: a sent contact
// inside the tick, a posted level end once the tick is over.
class SimWindow final : public Shell, public SoundPlayer, public HighscoreTable {
public:
    explicit SimWindow(QString name) : name_(std::move(name)) {}

    // Game needs the window when it is built, so the window learns of the game afterwards. Until
    // then game_ is null, and invalidate and runHighscoreCommand must not be called.
    void attach(Game& game) {
        game_ = &game;
        game.onMessageSent = [this](const GameMessage& message) {
            if (message.kind == GameMessage::Kind::GhostContact) {
                events_.push_back("contact " + std::to_string(message.collisionCode));
            }
        };
    }
    std::vector<std::string>& events() { return events_; }
    const std::string& lastBoxText() const { return lastBoxText_; }

    // Shell.
    Size clientSize() override { return Size{kPlayfieldWidthPx, kPlayfieldHeightPx}; }
    void presentFrame(const Surface&, FrameScale) override {}
    void invalidate() override {
        // Noted before painting, so events that the repaint sets off come after it in the list.
        events_.push_back("setup " + std::to_string(game_->levelIndex));
        game_->repaint(Rect{0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx});
    }
    MessageAnswer messageBox(const QString& text, const QString& caption, MessageIcon,
                             MessageButtons buttons) override {
        events_.push_back("box " + caption.toStdString());
        lastBoxText_ = text.toStdString();
        // The password event follows the event of its own box.
        if (caption == QStringLiteral("Neues Paßwort:")) events_.push_back("password " + passwordIn(text));
        // A yes/no box has no OK, so it is answered with yes.
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void pumpOneMessage() override {}

    // SoundPlayer: only cues that playCue lets through arrive here.
    void play(int cueId) override { events_.push_back("cue " + std::to_string(cueId)); }

    // HighscoreTable: the name as given, the table closed with OK at once.
    QString askForName(int, int) override { return name_; }
    // The cues take the usual way through playCue, so they are noted only if it lets them through.
    // Without the resume a paused game would stay paused, and runFrame would run no more ticks.
    void runHighscoreCommand() override {
        game_->playCue(270);
        game_->playCue(270);
        game_->resume();
    }
    // A fixed date keeps runs made on different days comparable.
    QDate today() override { return QDate(2000, 1, 1); }
    void highscoreChecked(int rank) override { events_.push_back("highscore " + std::to_string(rank)); }

private:
    QString name_;
    Game* game_ = nullptr;
    std::vector<std::string> events_;
    std::string lastBoxText_;
};

// The initialisers read options_, not the parameter, which has been moved from by then. This works
// because options_ is the first member declared.
Simulator::Simulator(SimOptions options)
    : options_(std::move(options)),
      windowRandom_(options_.windowSeed),
      gameRandom_(options_.seed),
      window_(std::make_unique<SimWindow>(options_.name)) {
    // The same window fills three roles. It, the clock, the generator and the store are declared
    // before game_ in the class, so they are destroyed after the game that was given them.
    GameServices services{clock_, windowRandom_, *window_, *window_, &store_, window_.get()};
    game_ = std::make_unique<Game>(services);
    rules_ = std::make_unique<WindowRules>(*game_);
    window_->attach(*game_);
}

// Defined here, where SimWindow is a complete type; the header merely declares it, and unique_ptr
// needs the full type to delete it.
Simulator::~Simulator() = default;

bool Simulator::setUp(std::string& error) {
    // The store starts out empty, so the defaults must be written before they are read back. The
    // options then replace intelligence and sound before the settings reach the game.
    writeFirstRunSettings(store_);
    resetHighscores(store_, kFirstRunBlockBytes);
    Game& game = *game_;
    game.loadPictures();
    StoredSettings settings = readStoredSettings(store_);
    settings.intelligence = options_.intelligence;
    settings.sound = options_.sound;
    applyStoredSettings(game, settings);

    // A level file takes precedence over the level number, which is then not even checked.
    if (!options_.levelFile.isEmpty()) return loadLevelFile(error);
    if (options_.level < 1 || options_.level > kBuiltinLevelCount) {
        error = "a built-in level is numbered 1 to 26";
        return false;
    }
    // Levels are numbered from 1 outside and from 0 in the game: level 26 is index 25.
    game.setUpLevel(options_.level - 1, Game::kBuiltinSource);
    game.setLives(Game::kStartLives);
    game.setScore(0);
    game.repaint(Rect{0, 0, kPlayfieldWidthPx, kPlayfieldHeightPx});
    window_->events().clear();
    return true;
}

// A user level is loaded as the window's "&Level laden" loads the file it
// was given, refusals included.
bool Simulator::loadLevelFile(std::string& error) {
    // A refusal comes back only as the text of a message box. Success is therefore judged by
    // whether the game now holds a user level, not by whether a box was shown.
    rules_->loadLevelFile(options_.levelFile);
    const std::string refusal = window_->lastBoxText();
    window_->events().clear();
    if (game_->isUserLevel()) return true;
    // A fragment of the German box text tells the two refusals apart, so rewording that box would
    // change the message chosen here.
    error = refusal.find("kann nicht ge") != std::string::npos
                ? "the level file cannot be opened"
                : "the level file is no level: a .lev file with a start tile 'P' is wanted";
    return false;
}

// The window's keyboard handler, with the keys' virtual-key codes.
void Simulator::press(SimKey key) {
    static constexpr std::pair<SimKey, int> kCodes[] = {
        {SimKey::Left, vk::kLeft},   {SimKey::Right, vk::kRight},   {SimKey::Up, vk::kUp},
        {SimKey::Down, vk::kDown},   {SimKey::Return, vk::kReturn}, {SimKey::Space, vk::kSpace},
        {SimKey::Pause, vk::kPause},
    };
    for (const auto& [simKey, code] : kCodes) {
        if (simKey != key) continue;
        // keyDown just reports that a new game is wanted; starting it is left to the caller.
        if (rules_->keyDown(code) == KeyEffect::NewGameWanted) game_->newGame();
        return;
    }
}

FrameRecord Simulator::runFrame(int frame) {
    // Drops events from outside a frame, so the record holds this frame's alone.
    window_->events().clear();
    const auto scheduled = options_.keys.find(frame);
    if (scheduled != options_.keys.end()) {
        // Keys come before the tick and act on it: one that pauses the game stops this frame's
        // tick.
        for (const SimKey key : scheduled->second) press(key);
    }
    FrameRecord record;
    // A frame that is paused, or whose runTick returns false, leaves ticks_ as it is; ticks can
    // lag behind frames.
    if (!game_->paused() && game_->runTick(gameRandom_)) {
        record.ticked = true;
        ++ticks_;
        // Runs what the tick has posted, so its events still land in this frame's record.
        game_->handOver().runPending();
    }
    record.events = std::move(window_->events());
    // A moved-from vector has no guaranteed content; clearing makes it surely empty.
    window_->events().clear();
    return record;
}

std::string Simulator::frameLine(int frame, const FrameRecord& record) const {
    const Game& game = *game_;
    const Player& p = game.player;
    const GhostGroup& group = game.ghosts;
    // The tick count is raised before the line is built, so a frame 0 that ticked shows tick 1.
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"tick\":" + std::to_string(ticks_);
    line += ",\"player\":";
    // The numbers in these arrays carry no names. Their order is the output format, and moving or
    // inserting one changes the meaning for whoever reads the lines.
    appendArray(line, {p.tileX, p.tileY, p.stepX, p.stepY, p.direction, p.pendingDirection, p.mouthFrame, p.speed,
                       p.boostTicks});
    line += ",\"ghosts\":[";
    for (int i = 0; i < group.ghostCount; ++i) {
        const Ghost& g = group.ghost(i);
        if (i > 0) line += ',';
        appendArray(line,
                    {g.tileX, g.tileY, g.stepX, g.stepY, g.direction, g.frightened, g.mayPassDoor, g.decisionCount});
    }
    line += "],\"group\":";
    appendArray(line,
                {group.frightMode, group.frightTicks, group.eatenGhost, group.targetX, group.targetY, group.animFrame});
    line += ",\"game\":";
    appendArray(line, {game.score, game.lives, game.nextLifeStep, game.pillsLeft, game.levelIndex, game.paused(),
                       game.levelStarted(), game.gameEnded(), game.passwordEarned});
    line += ",\"events\":[";
    for (std::size_t i = 0; i < record.events.size(); ++i) {
        if (i > 0) line += ',';
        appendJsonString(line, record.events[i]);
    }
    line += "]}";
    return line;
}

// The caller supplies the frame count; the ticks are counted here, so the difference is the number
// of frames without a tick.
std::string Simulator::endLine(int frames) const {
    return "{\"end\":true,\"frames\":" + std::to_string(frames) + ",\"ticks\":" + std::to_string(ticks_) + "}";
}

}  // namespace knuspolin::sim
