// What one step of a stroke costs in the editor: the tile painted, the wall
// letters around it, the level checker and the game's set-up of the grid.
#include "editor/level_document.h"
#include "maze/builtin_levels.h"

#include <benchmark/benchmark.h>

namespace knuspolin::editor {
namespace {

// A drag to and fro along row 11 of level 1, one tile per step.
void BM_StrokeStep(benchmark::State& state) {
    LevelDocument document;
    document.reset(*builtinGrid(0));
    document.beginStroke(Tool::SmallPill, false);
    int col = 1;
    int step = 1;
    for ([[maybe_unused]] auto _ : state) {
        document.strokeTo(TilePos{col, 11});
        if (col + step < 1 || col + step > 28) step = -step;
        col += step;
    }
    document.endStroke();
}
BENCHMARK(BM_StrokeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace knuspolin::editor
