#pragma once

// What the game's level set-up makes of the grid being edited: the counts
// that `knuspolin-levels info` prints, taken from a real set-up of the grid
// as a level file, so that the editor can never count differently from the
// game.
#include "game/game.h"
#include "maze/level_grid.h"
#include "platform/clock.h"
#include "platform/null_services.h"
#include "platform/random.h"

#include <QTemporaryDir>

#include <optional>

namespace knuspolin::editor {

struct LevelCounts {
    // False when the game refuses the level (no player start); the counts
    // are then those it would make once a start is added, and the start is
    // (-1, -1).
    bool accepted = false;
    int ghosts = 0;
    int largePills = 0;
    int smallPills = 0;
    int pills = 0;
    TilePos playerStart;
};

class SetUpPreview {
public:
    SetUpPreview();
    SetUpPreview(const SetUpPreview&) = delete;
    SetUpPreview& operator=(const SetUpPreview&) = delete;

    LevelCounts countsOf(const LevelGrid& grid);

private:
    // Sets the grid up in the game as a level file; false when refused.
    bool setUp(const LevelGrid& grid);

    VirtualClock clock_;
    Random random_;
    NullSoundPlayer sound_;
    NullShell shell_;
    Game game_;
    QTemporaryDir folder_;
};

}  // namespace knuspolin::editor
