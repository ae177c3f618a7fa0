#pragma once

#include <array>

namespace knuspolin {

// Where a game stands. The flags that the rest of the game speaks of
// (paused, levelStarted, gameEnded) are read off the phase.
enum class PlayPhase : int {
    WaitingForStart,  // a level set up, or a life lost with lives to spare: the first steering key starts it
    Running,          // the game thread ticks
    Interrupted,      // paused after the start: focus loss, a menu, a dialog, the pause key
    LevelCleared,     // the last pill is eaten; the window thread completes the level
    Ended,            // game over, the finale, a user level done: Return or Space start anew
    EndedAfterStart,  // the same, with the level's start flag still up (a user level won, a key since)
};

// What moves a game from phase to phase.
enum class PhaseEvent : int {
    Pause,        // focus loss, menus, dialogs, the pause key, before level changes
    Resume,       // a menu or a move ends, a dialog command is done
    SteeringKey,  // startPlay: the level is started, and resumed
    LastPillEaten,
    LevelSetUp,
    LifeLost,      // a catch: the level waits for a new steering key
    GameOver,      // lost, or the finale: the start flag goes down
    UserLevelWon,  // the game ends with the start flag as it was
};

struct PhaseFlags {
    int paused;
    int levelStarted;
    int gameEnded;
};

constexpr PhaseFlags phaseFlags(PlayPhase phase) {
    constexpr std::array<PhaseFlags, 6> kFlags = {{
        {1, 0, 0},  // WaitingForStart
        {0, 1, 0},  // Running
        {1, 1, 0},  // Interrupted
        {1, 1, 0},  // LevelCleared
        {1, 0, 1},  // Ended
        {1, 1, 1},  // EndedAfterStart
    }};
    return kFlags[static_cast<int>(phase)];
}

// Every transition of the game, in one place.
constexpr PlayPhase nextPhase(PlayPhase from, PhaseEvent event) {
    using P = PlayPhase;
    const bool ended = from == P::Ended || from == P::EndedAfterStart;
    switch (event) {
        case PhaseEvent::Pause: return from == P::Running ? P::Interrupted : from;
        case PhaseEvent::Resume: return from == P::Interrupted ? P::Running : from;
        case PhaseEvent::SteeringKey:
            // A steering key starts nothing once the game has ended, and a
            // cleared level waits for the next one.
            if (ended) return P::EndedAfterStart;
            return from == P::LevelCleared ? from : P::Running;
        case PhaseEvent::LastPillEaten: return ended ? from : P::LevelCleared;
        case PhaseEvent::LevelSetUp:
        case PhaseEvent::LifeLost: return P::WaitingForStart;
        case PhaseEvent::GameOver: return P::Ended;
        case PhaseEvent::UserLevelWon: return phaseFlags(from).levelStarted ? P::EndedAfterStart : P::Ended;
    }
    return from;
}

}  // namespace knuspolin
