#pragma once

// The level being edited, without a window: the grid, the strokes of the
// tools with their undo history, and what the checker and the game's set-up
// make of the grid after every change.
#include "editor/level_editing.h"
#include "editor/set_up_preview.h"
#include "maze/level_check.h"
#include "maze/level_grid.h"

#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <vector>

namespace knuspolin::editor {

// A ghost's home and the start code the game gives it.
struct GhostStart {
    TilePos home;
    int code = -1;
};

class LevelDocument {
public:
    LevelDocument();
    ~LevelDocument();
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    const LevelGrid& grid() const { return grid_; }
    const LevelCheck& check() const { return check_; }
    const LevelCounts& counts() const { return counts_; }
    const std::vector<GhostStart>& ghostStarts() const { return ghostStarts_; }
    QUndoStack& undoStack() { return undo_; }
    bool isModified() const { return !undo_.isClean() || changedSinceClean_; }
    // The document as just saved or opened.
    void markSaved();

    // Called after every change of the grid.
    void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

    // A new grid (a new level, an opened file, a built-in level): the undo
    // history starts afresh. With `modified` set the document counts as
    // changed, as after a repair on opening.
    void reset(const LevelGrid& grid, bool modified = false);

    // A stroke: press, drag, release. Every tile the stroke passes gets the
    // tool's tile (floor when erasing); the tiles between two positions of a
    // fast drag are painted too. One stroke is one step of undo.
    void beginStroke(Tool tool, bool erase);
    void strokeTo(TilePos at);
    void endStroke();
    bool inStroke() const { return stroke_ != nullptr; }

    // The rectangle between two corners filled with the tool's tile, as one stroke.
    void fillRectangle(Tool tool, bool erase, TilePos from, TilePos to);
    // A ghost house as one stroke; returns where it went.
    House placeHouse(TilePos at, int ghosts);

private:
    struct Stroke;
    class GridEdit;

    void paintTile(TilePos at);
    void finishStroke();
    void setGrid(const LevelGrid& grid);
    void gridChanged();

    LevelGrid grid_;
    LevelCheck check_;
    LevelCounts counts_;
    std::vector<GhostStart> ghostStarts_;
    SetUpPreview setUp_;
    QUndoStack undo_;
    std::unique_ptr<Stroke> stroke_;
    bool changedSinceClean_ = false;
    std::function<void()> onChanged_;
};

// The grid of a new level: floor everywhere.
LevelGrid emptyGrid();

}  // namespace knuspolin::editor
