// A long random game on every level, with the game's invariants checked
// after every frame.
#include "maze/builtin_levels.h"
#include "support/grids.h"
#include "tools/sim/simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace knuspolin {
namespace {

using sim::SimKey;
using sim::SimOptions;
using sim::Simulator;

constexpr int kFramesPerLevel = 2500;

int smallPillsShown(const Game& game) {
    int shown = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            if (game.player.walkable(col, row) && game.tileMap.showsCell(col, row)) ++shown;
        }
    }
    return shown;
}

// The tile an actor stands on and, between tiles, the one it moves into.
std::pair<TilePos, TilePos> tilesCovered(int tileX, int tileY, int stepX, int stepY) {
    const TilePos here{tileX, tileY};
    const TilePos next{tileX + (stepX > 0) - (stepX < 0), tileY + (stepY > 0) - (stepY < 0)};
    return {here, next};
}

void checkInvariants(Game& game, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(game.pillsLeft, smallPillsShown(game) + game.pillField.presentCount());
    const Player& p = game.player;
    ASSERT_TRUE(p.stepX == 0 || p.stepY == 0);
    const auto [playerTile, playerNext] = tilesCovered(p.tileX, p.tileY, p.stepX, p.stepY);
    ASSERT_TRUE(p.walkable(playerTile.col, playerTile.row)) << p.tileX << "," << p.tileY;
    ASSERT_TRUE(p.walkable(playerNext.col, playerNext.row));
    for (int i = 0; i < game.ghosts.ghostCount; ++i) {
        const Ghost& g = game.ghosts.ghost(i);
        ASSERT_TRUE(g.stepX == 0 || g.stepY == 0);
        ASSERT_LE(std::abs(g.stepX), 10);
        ASSERT_LE(std::abs(g.stepY), 10);
        const auto [tile, next] = tilesCovered(g.tileX, g.tileY, g.stepX, g.stepY);
        ASSERT_NE(game.ghosts.mapCell(tile.col, tile.row), kGhostWall) << "ghost " << i;
        ASSERT_NE(game.ghosts.mapCell(next.col, next.row), kGhostWall) << "ghost " << i;
    }
    ASSERT_GE(game.lives, 0);
}

// Random keys, now and then; steering keys most of all, so that the game
// keeps going, and Return to start again after a game over.
std::map<int, std::vector<SimKey>> randomKeys(std::mt19937& rng, int frames) {
    const SimKey keys[] = {SimKey::Left,   SimKey::Right, SimKey::Up,    SimKey::Down, SimKey::Left, SimKey::Up,
                           SimKey::Return, SimKey::Space, SimKey::Right, SimKey::Down, SimKey::Pause};
    std::map<int, std::vector<SimKey>> schedule;
    std::uniform_int_distribution<int> gap(1, 25);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(keys)) - 1);
    for (int f = 0; f < frames; f += gap(rng)) schedule[f].push_back(keys[pick(rng)]);
    return schedule;
}

// How often each event happened, over a whole soak.
using EventCounts = std::map<std::string, int>;

void soak(SimOptions options, std::mt19937& rng, const std::string& name, EventCounts& counts) {
    options.keys = randomKeys(rng, kFramesPerLevel);
    Simulator simulator(options);
    std::string error;
    ASSERT_TRUE(simulator.setUp(error)) << error;
    Game& game = simulator.game();
    checkInvariants(game, name + " set-up");
    int lastScore = game.score;
    int lastTicks = 0;
    for (int frame = 0; frame < kFramesPerLevel; ++frame) {
        const bool endedBefore = game.gameEnded() != 0;
        const sim::FrameRecord record = simulator.runFrame(frame);
        const std::string where = name + " frame " + std::to_string(frame);
        checkInvariants(game, where);
        if (::testing::Test::HasFatalFailure()) return;
        // Only a new game, after the last one ended, starts again from 0.
        if (!endedBefore) {
            ASSERT_GE(game.score, lastScore) << where;
        }
        lastScore = game.score;
        ASSERT_EQ(simulator.ticks(), lastTicks + (record.ticked ? 1 : 0));
        lastTicks = simulator.ticks();
        ASSERT_FALSE(simulator.frameLine(frame, record).empty());
        for (const std::string& e : record.events) ++counts[e.substr(0, e.find(' ', e.find(' ') + 1))];
    }
    EXPECT_GT(simulator.ticks(), kFramesPerLevel / 4) << name << ": the game was played";
}

TEST(SimSoak, EveryBuiltinLevelKeepsItsInvariants) {
    std::mt19937 rng(20240307);
    EventCounts counts;
    for (int level = 1; level <= kBuiltinLevelCount; ++level) {
        SimOptions options;
        options.level = level;
        options.intelligence = 1 + level % 4;
        options.seed = static_cast<std::uint32_t>(level * 7919);
        options.windowSeed = static_cast<std::uint32_t>(level);
        options.sound = level % 3 != 0 ? 1 : 0;
        soak(options, rng, "level " + std::to_string(level), counts);
        if (HasFatalFailure()) return;
    }
    for (const auto& [event, n] : counts) std::printf("%s: %d\n", event.c_str(), n);
    for (const char* seen : {"contact 1", "contact -1", "cue 322", "highscore 1", "box Level", "cue 320"}) {
        EXPECT_GT(counts[seen], 0) << seen;
    }
}

// Small levels that are cleared again and again: a user level ends the
// game, Return starts a new one on built-in level 1.
TEST(SimSoak, SmallUserLevelsAreClearedAndStartedAgain) {
    QTemporaryDir folder;
    const char* grids[] = {
        // Two ghosts walled in for good: the figure clears the level by chance.
        "YYYYYYYYYY\n"
        "YIIIIIIIIY\n"
        "YIYYIYYXIY\n"
        "YIIIPIIIIY\n"
        "YYYYYYYYYY\n"
        "YZYYYYYYZY\n",
        // A ghost that comes out of its house through a door.
        "YYYYYYY\n"
        "YXIIIXY\n"
        "YIY_YIY\n"
        "YIYZYIY\n"
        "YIIPIIY\n"
        "YYYYYYY\n",
    };
    std::mt19937 rng(4711);
    EventCounts counts;
    int index = 0;
    for (const char* grid : grids) {
        const QString path = folder.filePath(QStringLiteral("small%1.lev").arg(index++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::gridToText(testing::gridFromText(grid)).c_str());
        file.close();
        for (int round = 0; round < 3; ++round) {
            SimOptions options;
            options.levelFile = path;
            options.seed = static_cast<std::uint32_t>(round + 1);
            soak(options, rng, path.toStdString() + " round " + std::to_string(round), counts);
            if (HasFatalFailure()) return;
        }
    }
    for (const auto& [event, n] : counts) std::printf("%s: %d\n", event.c_str(), n);
    EXPECT_GT(counts["box User"], 0) << "user levels were cleared";
    EXPECT_GT(counts["setup 0"], 0) << "and new games started";
}

}  // namespace
}  // namespace knuspolin
