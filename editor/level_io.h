#pragma once

// Level files as the editor opens and saves them: through the game's own
// reader and writer, with a plain account of what the editor had to change
// when a file is not what the game would show.
#include "maze/level_grid.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace knuspolin::editor {

struct OpenedLevel {
    LevelGrid grid;
    // What differs from the file as the game reads it, one sentence each;
    // empty for a clean file.
    QStringList changes;
};

// Reads a level file as the game does. Cells the game would show as nothing
// and let nobody pass (bytes outside the tile alphabet, and the 0xFF cells
// of a short file) become wall with joining letters, which plays the same
// and can be drawn. nullopt when the file cannot be read.
std::optional<OpenedLevel> openLevel(const QString& path);

// Writes the grid as 15 lines of 30, replacing the file only once all of it
// is written. On failure returns false and says why in `error`.
bool saveLevel(const QString& path, const LevelGrid& grid, QString* error);

}  // namespace knuspolin::editor
