#include "editor/set_up_preview.h"

#include "maze/level_file.h"
#include "maze/tile_alphabet.h"

#include <QSaveFile>

namespace knuspolin::editor {
namespace {

// The game refuses a level without a start. While one is being drawn the
// counts still show: they are those of the grid with a start on the first
// tile that counts for nothing (no pill, no ghost), which leaves them as
// they are.
std::optional<LevelGrid> withStandInStart(const LevelGrid& grid) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            const unsigned char c = grid.at(col, row);
            if (countsAsPill(c) || c == tile::kGhostHome) continue;
            LevelGrid standIn = grid;
            standIn.set(col, row, tile::kPlayerStart);
            return standIn;
        }
    }
    return std::nullopt;
}

}  // namespace

SetUpPreview::SetUpPreview() : game_(GameServices{clock_, random_, sound_, shell_}) {}

bool SetUpPreview::setUp(const LevelGrid& grid) {
    const QString path = folder_.filePath(QStringLiteral("preview.lev"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(levelFileBytes(grid));
    return file.commit() && game_.setUpLevel(0, path) == SetUpResult::Done;
}

LevelCounts SetUpPreview::countsOf(const LevelGrid& grid) {
    LevelCounts counts;
    counts.accepted = setUp(grid);
    if (!counts.accepted) {
        const std::optional<LevelGrid> standIn = withStandInStart(grid);
        if (!standIn || !setUp(*standIn)) return counts;
    }
    counts.ghosts = game_.ghosts.ghostCount;
    counts.largePills = game_.pillField.count();
    counts.pills = game_.pillsLeft;
    counts.smallPills = game_.pillsLeft - game_.pillField.count();
    if (counts.accepted) counts.playerStart = TilePos{game_.player.startX, game_.player.startY};
    return counts;
}

}  // namespace knuspolin::editor
