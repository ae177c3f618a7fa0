#include "editor/set_up_preview.h"

#include "maze/level_file.h"

#include <QSaveFile>

namespace knuspolin::editor {

SetUpPreview::SetUpPreview() : game_(GameServices{clock_, random_, sound_, shell_}) {}

LevelCounts SetUpPreview::countsOf(const LevelGrid& grid) {
    const QString path = folder_.filePath(QStringLiteral("preview.lev"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(levelFileBytes(grid));
    if (!file.commit()) return {};

    if (game_.setUpLevel(0, path) != SetUpResult::Done) return {};
    LevelCounts counts;
    counts.accepted = true;
    counts.ghosts = game_.ghosts.ghostCount;
    counts.largePills = game_.pillField.count();
    counts.pills = game_.pillsLeft;
    counts.smallPills = game_.pillsLeft - game_.pillField.count();
    counts.playerStart = TilePos{game_.player.startX, game_.player.startY};
    return counts;
}

}  // namespace knuspolin::editor
