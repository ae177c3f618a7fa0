#pragma once

#include <QString>

namespace knuspolin {

class Game;

// The keys of the window's keyboard table, by their virtual-key codes. A
// window maps its own key codes onto these.
namespace vk {
inline constexpr int kReturn = 13;
inline constexpr int kPause = 19;
inline constexpr int kSpace = 32;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kNumpad2 = 98;
inline constexpr int kNumpad4 = 100;
inline constexpr int kNumpad5 = 101;
inline constexpr int kNumpad6 = 102;
inline constexpr int kNumpad8 = 104;
}  // namespace vk

// What a key did.
enum class KeyEffect {
    None,           // not a key of the table
    Done,           // steered or paused, or Enter or Space during a game
    NewGameWanted,  // Enter or Space once the game has ended: the window runs "&Neues Spiel"
};

// The direction a key steers, or -1.
int steeringDirection(int virtualKey);

// The window procedure's rules that are the game's, not the window's: the
// keyboard table and the steps of loading a user level file once its path
// is known. The window and the simulator both play through it.
class WindowRules {
public:
    explicit WindowRules(Game& game) : game_(game) {}

    // A key pressed in the window (WM_KEYDOWN).
    KeyEffect keyDown(int virtualKey);
    // "&Level laden" after the open dialog: the file's extension and
    // readability are checked (each refusal has its message box), then the
    // level is set up as a new game with its notice. Also for a level file
    // given on the command line.
    void loadLevelFile(const QString& path);

private:
    Game& game_;
};

}  // namespace knuspolin
