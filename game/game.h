#pragma once

#include "actors/ghost_group.h"
#include "actors/player.h"
#include "game/dialogs.h"
#include "game/hand_over.h"
#include "game/level_notices.h"
#include "game/ownership.h"
#include "game/play_phase.h"
#include "maze/level_grid.h"
#include "maze/pill_field.h"
#include "maze/tile_map.h"
#include "platform/clock.h"
#include "platform/memory_settings_store.h"
#include "platform/random.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/sound_player.h"
#include "platform/sprite_pair.h"
#include "platform/surface.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace knuspolin {

// What the game thread tells the window thread: the level is cleared
// (posted), or the figure touched a ghost (sent: the tick waits for the
// handler). Each carries the level it belongs to, so that one outdated by a
// set-up in between is dropped.
struct GameMessage {
    enum class Kind { LevelDone, GhostContact };
    Kind kind;
    int collisionCode;  // GhostContact: 1 caught, -1 a frightened ghost touched
    int level;          // Game::levelTag() when it was sent
};

// What a level set-up made of its source.
enum class SetUpResult {
    Done,
    FileUnreadable,  // the user level file could not be opened
    NoPlayerStart,   // the user level has no 'P' tile; nothing was changed
};

// What the game needs of the platform, handed in by its owner.
struct GameServices {
    Clock& clock;
    Random& windowRandom;  // the window thread's own generator
    SoundPlayer& sound;
    Shell& shell;  // the window's display, dialogs and event pump
    // The store of the settings and the highscore table, and the table's
    // command. A game run without them keeps its table in memory and shows
    // no table.
    SettingsStore* settings = nullptr;
    HighscoreTable* table = nullptr;
};

// The one object that holds a running game together: the actors, the level's
// pills and tiles, the drawing surfaces, the settings that steer play and the
// counters of the game in progress.
//
// Two threads share it, one owner at a time: the game thread while a tick
// runs, the window thread while the game is paused and while it handles a
// contact (the tick hands the state over with the contact and takes it back
// when the handler has returned). The window thread never waits for a tick:
// steering goes into a mailbox that the next tick reads, and a command that
// needs the state while a tick or a sequence runs is done once it has ended.
// The phase, the settings the tick reads and the stop flag are atomic.
class Game {
public:
    static constexpr int kStartLives = 2;
    static inline const QString kBuiltinSource = QStringLiteral("-");

    explicit Game(GameServices services);

    // Play state: any thread, at any time.
    void pause();
    void resume() { changePhase(PhaseEvent::Resume); }
    void startPlay() { changePhase(PhaseEvent::SteeringKey); }
    void changePhase(PhaseEvent event);
    PlayPhase phase() const { return phase_.load(); }
    int paused() const { return phaseFlags(phase()).paused; }
    int levelStarted() const { return phaseFlags(phase()).levelStarted; }
    int gameEnded() const { return phaseFlags(phase()).gameEnded; }

    // Settings. Sound, Mode X, the pills' and the ticks' pace at any time;
    // the others while the window thread owns the state.
    void setAnimSpeed(int speed);
    void setTickDelay(int ms);
    void setSound(int on) { soundOn = on; }
    int isSoundOn() const { return soundOn; }
    void setModeX(int on) { modeX = on; }
    int isModeX() const { return modeX; }
    void setIntelligence(int level);
    void setScore(int value);
    void clearPasswordEarned() { passwordEarned = 0; }

    // A steering key: the direction goes to the figure now when no tick
    // runs, otherwise into the mailbox that the next tick reads first; then
    // startPlay.
    void steer(int direction);

    // Window thread: runs work now if the window thread can own the state
    // and no sequence runs; otherwise once the running tick or sequence has
    // ended. The commands that change the level go through here.
    void whenOwned(std::function<void()> work);
    // The state for a scope, if this thread has it already or the other
    // thread does not (a window-thread turn fails while a tick runs).
    OwnedTurn stateTurn() { return OwnedTurn(ownership_); }
    StateOwnership& ownership() { return ownership_; }
    // True on the thread that owns the state. Window-side operations take
    // the state for their scope (again, when a sequence holds it already)
    // and a debug build stops if they could not: the other thread owns it.
    bool ownedHere() const { return ownership_.heldByThisThread(); }
    // Changes with every level set-up: the level a message belongs to.
    int levelTag() const { return levelTag_; }

    // Level set-up: source "-" (any case) for built-in grid levelIndex,
    // otherwise the path of a user level file (levelIndex is then 0).
    SetUpResult setUpLevel(int levelIndex, const QString& source);
    int ghostStartDirection(int col, int row) const;
    // A user level has a path; its name may be anything, "-" included.
    bool isUserLevel() const { return !userLevelPath.isEmpty(); }

    // Pictures and frames (pictures.cpp, frame.cpp).
    void loadPictures();
    void setLarge(int large);
    void selectPlayerSprites(int threeD);
    void drawMazeTile(int col, int row);
    void setLives(int count);
    void drawLives();
    void drawLevelCaption();
    void drawScore(Surface& surface);
    void repaint(Rect rect);
    void showFrame(const Surface& surface);
    void stretchToWindow(const Surface& surface);

    // The game thread and the tick (tick.cpp); start-up and shut-down (lifecycle.cpp).
    void startUp();
    void shutDown();
    void runGameThread();
    // One tick, as the game thread runs it once one is due, drawing the
    // ghosts' choices from gameRandom. Returns false without ticking when the
    // game is paused or stopping, or when the window thread owns the state.
    bool runTick(Random& gameRandom);
    void reachTile(int col, int row, Random& gameRandom);

    // The calls from the game thread to the window thread; the window
    // thread (or whoever plays it) runs them when woken.
    HandOver& handOver() { return handOver_; }
    // Told of every message the game thread sends, on that thread, before it
    // is handed over; for records.
    std::function<void(const GameMessage&)> onMessageSent;

    // The window thread's handlers of the two messages. The level is cleared:
    // completeLevel. A contact: loseLife for 1, eatGhost for any other code.
    // Nothing once shut-down has begun, or for a message from a level set up
    // anew since.
    void handleLevelDone(int level);
    void handleGhostContact(int collisionCode, int level);
    // Seeds the window thread's generator, once no tick draws from it.
    void reseedWindowRandom(std::uint32_t seed);

    // Level progression, lives, death and game over (progression.cpp).
    void completeLevel();
    void loseLife();
    void eatGhost();
    void restartLevel();
    // The "&Neues Spiel" command's game steps: built-in level 1 with 2 lives
    // and 0 points, and its notice.
    void newGame();

    // Passwords (passwords.cpp): the message after a game over, and the new
    // game a valid password starts at level index 0..25.
    void showNewPassword();
    void startAtPasswordLevel(int index);

    // The highscore check at the end of a game (highscores.cpp); returns the
    // rank entered, 0 for none.
    int recordHighscore();

    // The window's side, as game code reaches it.
    Display& display() { return services_.shell; }
    Dialogs& dialogs() { return services_.shell; }

    // Sound cues (cues.cpp): playCue only while sound is on.
    void playCue(int cueId);
    void playCueAlways(int cueId);

    PillField pillField;
    Player player;
    GhostGroup ghosts;
    TileMap tileMap;
    LevelGrid grid;

    Surface tileSheetDc{120, 180};
    Surface mazeDc{kPlayfieldWidthPx, kPlayfieldHeightPx};
    Surface backBufferDc{kPlayfieldWidthPx, kPlayfieldHeightPx};
    SpritePair lifeIcon{Surface(30, 30), Surface(30, 30)};

    // Read by the game thread before and during every tick, written by the window thread.
    std::atomic<int> stopRequested = 0;
    std::atomic<int> pillAnimDelay = 0;
    std::atomic<int> tickDelayMs = 0;
    int pillsLeft = 0;
    int score = 0;
    int levelIndex = 0;
    int lives = kStartLives;
    int nextLifeStep = 1;
    int intelligence = 0;
    QString userLevelName = kBuiltinSource;
    QString userLevelPath;
    std::atomic<int> soundOn = 1;
    int passwordEarned = 0;
    std::atomic<int> modeX = 0;

    // Shared between recordHighscore and its name dialog.
    int newEntryRank = 0;
    int newEntryScore = 0;
    QString newEntryDate;

private:
    void buildFromGrid();
    void loadTileSheet(int id);
    void takeUserLevel(const QString& path, const LevelGrid& userGrid);

    // The tick's parts (tick.cpp): the mailbox, the contact hand-over, the
    // work left for the window thread.
    void takeSteering();
    bool handOverContact(int collisionCode);
    void askForDeferredWork();
    // What whenOwned left for later, now, if it can be done.
    void runDeferredWork();
    void runAsSequence(const std::function<void()>& work);
    void expectOwned() const;

    // The sequences' steps (progression.cpp).
    void shrinkFigure(Surface& animation);
    void showGameOver(Surface& animation, Rect client);
    void takeLifeIcon(Surface& animation);
    void growFigureBack();
    void grantExtraLife(Random& gameRandom);
    void showLevelNotice(const NoticeText& notice);
    void noticeForBuiltinLevel();
    void noticeForUserLevel(LevelNotice kind);
    void drawGameOverPicture();
    void returnToLevelOne();
    bool stopping() const { return stopRequested != 0; }
    void wakeForStop();
    SettingsStore& store() { return services_.settings ? *services_.settings : fallbackStore_; }
    HighscoreTable& highscoreTable() { return services_.table ? *services_.table : fallbackTable_; }

    GameServices services_;
    StateOwnership ownership_;
    HandOver handOver_;
    std::atomic<PlayPhase> phase_ = PlayPhase::WaitingForStart;
    int levelTag_ = 0;
    // The steering mailbox: a direction from the window thread while a tick
    // ran, or -1.
    std::atomic<int> steering_ = -1;
    // Window thread: work left until the state is free, and how deep in
    // sequences it is; deferredWaiting_ tells the game thread to ask for it.
    std::vector<std::function<void()>> deferred_;
    std::atomic<bool> deferredWaiting_ = false;
    int sequenceDepth_ = 0;
    // The game thread's own: the pill animation counter runs from -1 to pillAnimDelay.
    int pillAnimCounter_ = -1;
    MemorySettingsStore fallbackStore_;
    SilentHighscoreTable fallbackTable_;
    // Last, so that it ends before anything it uses goes away.
    std::jthread gameThread_;
};

}  // namespace knuspolin
