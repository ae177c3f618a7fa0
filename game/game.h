#pragma once

#include "actors/ghost_group.h"
#include "actors/player.h"
#include "game/dialogs.h"
#include "game/state_lock.h"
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
#include <mutex>
#include <thread>

namespace knuspolin {

// The two private window messages from the game thread to the window.
inline constexpr int WM_LEVEL_DONE = 1031;     // posted once the game has paused itself
inline constexpr int WM_GHOST_CONTACT = 1032;  // sent; wParam is the collision code

// What a level set-up made of its source.
enum class SetUpResult {
    Done,
    FileUnreadable,  // the user level file could not be opened
    NoPlayerStart,   // the user level has no 'P' tile; nothing was changed
    NotAuthored,     // a built-in level whose grid is not in the table yet
};

// What the game needs of the platform, handed in by its owner.
struct GameServices {
    Clock& clock;
    Random& windowRandom;  // the window thread's own generator
    SoundPlayer& sound;
    Shell& shell;
    // The store of the settings and the highscore table, and the dialogs of
    // a new highscore. A game run without them keeps its table in memory and
    // asks no name.
    SettingsStore* settings = nullptr;
    HighscoreDialogs* dialogs = nullptr;
};

// The one object that holds a running game together: the actors, the level's
// pills and tiles, the drawing surfaces, the settings that steer play and the
// counters of the game in progress.
class Game {
public:
    static constexpr int kStartLives = 2;
    static inline const QString kBuiltinSource = QStringLiteral("-");

    explicit Game(GameServices services);

    // Play state.
    void pause();
    void resume();
    void startPlay();

    // Settings.
    void setAnimSpeed(int speed);
    void setTickDelay(int ms);
    void setSound(int on) {
        std::scoped_lock lock(stateMutex_);
        soundOn = on;
    }
    int isSoundOn() const { return soundOn; }
    void setModeX(int on) {
        std::scoped_lock lock(stateMutex_);
        modeX = on;
    }
    int isModeX() const { return modeX; }
    void setIntelligence(int level);
    void setScore(int value);
    void clearPasswordEarned() { passwordEarned = 0; }

    // Steering from the window thread; serialised with the tick.
    void requestDirection(int d);

    // Level set-up: source "-" (any case) for built-in grid levelIndex,
    // otherwise the path of a user level file (levelIndex is then 0).
    SetUpResult setUpLevel(int levelIndex, const QString& source);
    int ghostStartDirection(int col, int row) const;
    // Reads a user level into grid and sets userLevelPath and userLevelName;
    // false when the file cannot be opened (then nothing is changed).
    bool readLevelFile(const QString& path);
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
    // game is paused or stopping. Call it without holding the state lock: a
    // ghost contact hands the state over to the window thread.
    bool runTick(Random& gameRandom);
    void reachTile(int col, int row, Random& gameRandom);

    // The window procedure's handlers of the two private messages.
    // WM_LEVEL_DONE: pause, then completeLevel, unless the level was set up
    // anew since it was posted.
    void handleLevelDone();
    // WM_GHOST_CONTACT: loseLife for 1, eatGhost for any other code; nothing
    // once shut-down has begun or when the level was set up anew meanwhile.
    void handleGhostContact(int collisionCode);
    // Seeds the window thread's generator; the state lock keeps it from a
    // repaint on the game thread.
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

    // Sound cues (cues.cpp): playCue only while sound is on.
    void playCue(int cueId);
    void playCueAlways(int cueId);

    // Guards the game state shared by the two threads: the tick holds it, and
    // every window-thread reader and writer takes it.
    StateLock& stateMutex() { return stateMutex_; }

    PillField pillField;
    Player player;
    GhostGroup ghosts;
    TileMap tileMap;
    LevelGrid grid;

    Surface tileSheetDc{120, 180};
    Surface mazeDc{kPlayfieldWidthPx, kPlayfieldHeightPx};
    Surface backBufferDc{kPlayfieldWidthPx, kPlayfieldHeightPx};
    SpritePair lifeIcon{Surface(30, 30), Surface(30, 30)};

    // Read by the game thread before every tick, written by the window thread.
    std::atomic<int> stopRequested = 0;
    std::atomic<int> paused = 1;
    int gameEnded = 0;
    int pillAnimDelay = 0;
    std::atomic<int> tickDelayMs = 0;  // also read by the game thread between ticks
    int pillsLeft = 0;
    int score = 0;
    int levelIndex = 0;
    int lives = kStartLives;
    int nextLifeStep = 1;
    int intelligence = 0;
    QString userLevelName = kBuiltinSource;
    QString userLevelPath;
    int soundOn = 1;
    int levelStarted = 0;
    int passwordEarned = 0;
    int modeX = 0;

    // Shared between recordHighscore and its name dialog.
    int newEntryRank = 0;
    int newEntryScore = 0;
    QString newEntryDate;

private:
    void buildFromGrid();
    void loadTileSheet(int id);
    void takeUserLevel(const QString& path, const LevelGrid& userGrid);

    // Tick parts (tick.cpp) and sequences (progression.cpp).
    bool handOverContact(int collisionCode);
    void grantExtraLife(Random& gameRandom);
    void showLevelNotice(const QString& text, const QString& caption);
    void noticeForBuiltinLevel();
    void drawGameOverPicture();
    void returnToLevelOne();
    bool stopping() const { return stopRequested != 0; }
    SettingsStore& store() { return services_.settings ? *services_.settings : fallbackStore_; }
    HighscoreDialogs& highscoreDialogs() { return services_.dialogs ? *services_.dialogs : fallbackDialogs_; }

    GameServices services_;
    StateLock stateMutex_;
    // The game thread's own: the pill animation counter runs from -1 to pillAnimDelay.
    int pillAnimCounter_ = -1;
    MemorySettingsStore fallbackStore_;
    SilentHighscoreDialogs fallbackDialogs_;
    // Last, so that it ends before anything it uses goes away.
    std::jthread gameThread_;
};

}  // namespace knuspolin
