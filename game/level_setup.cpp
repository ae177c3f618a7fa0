// Level set-up: turns a grid into the state of a level ready to be played.
#include "game/game.h"

#include "maze/builtin_levels.h"
#include "maze/level_file.h"
#include "maze/start_codes.h"
#include "maze/tile_alphabet.h"
#include "media/picture_catalogue.h"
#include "media/pictures.h"

namespace knuspolin {
namespace {

bool hasPlayerStart(const LevelGrid& grid) {
    for (unsigned char c : grid.cells()) {
        if (c == tile::kPlayerStart) return true;
    }
    return false;
}

}  // namespace

SetUpResult Game::setUpLevel(int index, const QString& source) {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    const bool builtin = source.compare(kBuiltinSource, Qt::CaseInsensitive) == 0;

    // The new grid is read before anything changes, so that a level that
    // cannot be played leaves the current one as it was.
    std::optional<LevelFile> file;
    if (!builtin) {
        file = knuspolin::readLevelFile(source);
        if (!file) return SetUpResult::FileUnreadable;
        // Without a start tile the figure would keep its tile of the level
        // before, which need not be floor here.
        if (!hasPlayerStart(file->grid)) return SetUpResult::NoPlayerStart;
        index = 0;
    }

    levelIndex = index;
    pillsLeft = 0;
    userLevelName = kBuiltinSource;
    userLevelPath.clear();
    if (levelIndex == 0) passwordEarned = 0;
    changePhase(PhaseEvent::LevelSetUp);
    ++levelTag_;

    // A user level shows one of the 26 tile sheets at random.
    loadTileSheet(builtin ? levelCatalogue()[index].tileSheetId
                          : tileSheetPictureId(services_.windowRandom.next() % kTileSheetCount));

    if (builtin) {
        grid = *builtinGrid(index);
    } else {
        takeUserLevel(source, file->grid);
    }

    pillField.reset();
    player.reset();
    ghosts.reset();
    tileMap.clear();
    buildFromGrid();
    return SetUpResult::Done;
}

void Game::takeUserLevel(const QString& path, const LevelGrid& userGrid) {
    grid = userGrid;
    userLevelPath = path;
    userLevelName = levelNameFromPath(path);
}

void Game::loadTileSheet(int id) {
    const Surface sheet = loadPicture(id);
    tileSheetDc.blit(RasterOp::Copy, 0, 0, tileSheetDc.width(), tileSheetDc.height(), sheet, 0, 0);
}

// Every tile in reading order, each as the tile alphabet says; ghosts and
// large pills are numbered in that order, which fixes the ghosts' colours.
void Game::buildFromGrid() {
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            const TileTraits& t = tileTraits(grid.at(col, row));
            tileMap.setShowsCell(col, row, t.showsCell ? 1 : 0);
            if (t.cell != kNoCell) tileMap.setCell(col, row, t.cell.x, t.cell.y);
            if (t.playerMayEnter) player.markWalkable(row, col);
            ghosts.setMapCell(row, col, t.ghostMap);
            switch (t.setUp) {
                case SetUpAction::None: break;
                case SetUpAction::SmallPill: ++pillsLeft; break;
                case SetUpAction::LargePill:
                    // A sixteenth large pill is plain floor: counting it would
                    // leave a pill that can never be eaten.
                    if (pillField.add(col, row)) ++pillsLeft;
                    break;
                case SetUpAction::PlayerStart:
                    player.setStart(col, row);
                    ghosts.setTarget(col, row);
                    break;
                case SetUpAction::GhostHome:
                    ghosts.addGhost(col, row, ghostStartDirection(col, row));  // a sixteenth is left out
                    break;
            }
        }
    }
}

int Game::ghostStartDirection(int col, int row) const { return ghostStartCode(grid, col, row); }

}  // namespace knuspolin
