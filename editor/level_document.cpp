#include "editor/level_document.h"

#include "maze/start_codes.h"
#include "maze/tile_alphabet.h"

#include <QUndoCommand>

#include <algorithm>
#include <cstdlib>

namespace knuspolin::editor {
namespace {

QString strokeName(Tool tool, bool erase) {
    if (erase) return QStringLiteral("Radieren");
    switch (tool) {
        case Tool::Wall: return QStringLiteral("Wand");
        case Tool::Floor: return QStringLiteral("Boden");
        case Tool::SmallPill: return QStringLiteral("Kleine Pille");
        case Tool::LargePill: return QStringLiteral("Große Pille");
        case Tool::PlayerStart: return QStringLiteral("Startfeld");
        case Tool::Ghost: return QStringLiteral("Geist");
        case Tool::Door: return QStringLiteral("Tür");
        case Tool::House: return QStringLiteral("Geisterhaus");
    }
    return {};
}

}  // namespace

// The grid before and after one stroke; the stroke has already been drawn
// when it is pushed, so the first redo changes nothing.
class LevelDocument::GridEdit final : public QUndoCommand {
public:
    GridEdit(LevelDocument& document, const LevelGrid& before, const QString& text)
        : QUndoCommand(text), document_(document), before_(before), after_(document.grid()) {}

    void undo() override { document_.setGrid(before_); }
    void redo() override {
        if (document_.grid() != after_) document_.setGrid(after_);
    }

private:
    LevelDocument& document_;
    LevelGrid before_;
    LevelGrid after_;
};

struct LevelDocument::Stroke {
    Tool tool;
    bool erase;
    LevelGrid before;
    TilePos last;
};

LevelDocument::LevelDocument() { reset(emptyGrid()); }

LevelDocument::~LevelDocument() {
    // The commands refer to this document; they go first.
    undo_.clear();
}

void LevelDocument::markSaved() {
    undo_.setClean();
    changedSinceClean_ = false;
}

void LevelDocument::reset(const LevelGrid& grid, bool modified) {
    stroke_.reset();
    undo_.clear();
    changedSinceClean_ = modified;
    setGrid(grid);
}

void LevelDocument::beginStroke(Tool tool, bool erase) {
    stroke_ = std::make_unique<Stroke>(Stroke{tool, erase, grid_, TilePos{}});
}

// Along the straight line from the last tile of the stroke, so that a quick
// drag leaves no gaps.
void LevelDocument::strokeTo(TilePos at) {
    // The mouse moving within the tile it painted last changes nothing.
    if (!stroke_ || !isInsideGrid(at.col, at.row) || at == stroke_->last) return;
    TilePos from = stroke_->last.col < 0 ? at : stroke_->last;
    const int steps = std::max(std::abs(at.col - from.col), std::abs(at.row - from.row));
    for (int i = 1; i <= steps; ++i) {
        paintTile(TilePos{from.col + (at.col - from.col) * i / steps, from.row + (at.row - from.row) * i / steps});
    }
    if (steps == 0) paintTile(at);
    stroke_->last = at;
    gridChanged();
}

void LevelDocument::endStroke() {
    if (!stroke_) return;
    finishStroke();
}

void LevelDocument::fillRectangle(Tool tool, bool erase, TilePos from, TilePos to) {
    beginStroke(tool, erase);
    for (int row = std::min(from.row, to.row); row <= std::max(from.row, to.row); ++row) {
        for (int col = std::min(from.col, to.col); col <= std::max(from.col, to.col); ++col) {
            if (isInsideGrid(col, row)) paintTile(TilePos{col, row});
        }
    }
    gridChanged();
    finishStroke();
}

House LevelDocument::placeHouse(TilePos at, int ghosts) {
    beginStroke(Tool::House, false);
    const House house = houseAt(at, ghosts);
    reletterWallsAround(grid_, editor::placeHouse(grid_, house));
    gridChanged();
    finishStroke();
    return house;
}

void LevelDocument::paintTile(TilePos at) {
    const Tool tool = stroke_->erase ? Tool::Floor : stroke_->tool;
    if (tool == Tool::House) return;
    std::vector<TilePos> changed{at};
    // A level has one start: placing it moves it.
    if (tool == Tool::PlayerStart) {
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                if (grid_.at(col, row) == tile::kPlayerStart && TilePos{col, row} != at) {
                    grid_.set(col, row, tile::kFloor);
                    changed.push_back(TilePos{col, row});
                }
            }
        }
    }
    grid_.set(at.col, at.row, tileOfTool(tool));
    reletterWallsAround(grid_, changed);
}

void LevelDocument::finishStroke() {
    const std::unique_ptr<Stroke> stroke = std::move(stroke_);
    if (grid_ != stroke->before)
        undo_.push(new GridEdit(*this, stroke->before, strokeName(stroke->tool, stroke->erase)));
}

void LevelDocument::setGrid(const LevelGrid& grid) {
    grid_ = grid;
    gridChanged();
}

void LevelDocument::gridChanged() {
    check_ = checkLevel(grid_);
    counts_ = setUp_.countsOf(grid_);
    ghostStarts_.clear();
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            if (grid_.at(col, row) == tile::kGhostHome) {
                ghostStarts_.push_back(GhostStart{TilePos{col, row}, ghostStartCode(grid_, col, row)});
            }
        }
    }
    if (onChanged_) onChanged_();
}

LevelGrid emptyGrid() {
    LevelGrid grid;
    grid.cells().fill(tile::kFloor);
    return grid;
}

}  // namespace knuspolin::editor
