#pragma once

#include "maze/level_grid.h"

#include <array>
#include <optional>

namespace knuspolin {

inline constexpr int kBuiltinLevelCount = 26;

// One row of the built-in level catalogue: what each level must contain.
struct LevelCatalogueEntry {
    int tileSheetId = 0;
    int ghosts = 0;
    int largePills = 0;
    int smallPills = 0;
    TilePos playerStart;
};

// The catalogue, indexed by level index (level number - 1).
const std::array<LevelCatalogueEntry, kBuiltinLevelCount>& levelCatalogue();

// True once the grid of this level index has been authored.
bool isBuiltinGridAuthored(int levelIndex);

// The grid of a built-in level; nullopt for an index outside 0..25 or a grid
// that has not been authored yet.
std::optional<LevelGrid> builtinGrid(int levelIndex);

}  // namespace knuspolin
