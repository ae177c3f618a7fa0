// A long random game on every level, with the game's invariants checked
// after every frame.
#include "maze/builtin_levels.h"
#include "support/grids.h"
#include "tools/sim/simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>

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

// The frames a tick composes with its shortcuts (the score's tiles kept
// while the score stays the same, only the tiles that changed copied) against
// the same game drawn in full: a second simulator in lockstep whose back
// buffer counts as changed everywhere before every frame, so that each tick
// copies the whole maze background and stamps the whole score. After every
// frame both games' back buffers and maze backgrounds must be the same bytes,
// and a tile of the first whose identity stayed must have kept its pixels.
struct FrameCase {
    const char* name;
    int level;  // built-in level number, or 0 for the long-named user level
    int intelligence;
    int startScore;  // just below an extra life, so that one falls due soon
    std::uint32_t seed;
};

bool sameTilePixels(const QImage& a, const QImage& b, int tileIndex, int columns) {
    const int tile = Surface::kTrackedTilePx;
    const int x0 = (tileIndex % columns) * tile, y0 = (tileIndex / columns) * tile;
    const int w = std::min(tile, a.width() - x0), h = std::min(tile, a.height() - y0);
    for (int y = y0; y < y0 + h; ++y) {
        const std::ptrdiff_t offset = std::ptrdiff_t{x0} * 4;
        if (std::memcmp(a.constScanLine(y) + offset, b.constScanLine(y) + offset, static_cast<std::size_t>(w) * 4) !=
            0) {
            return false;
        }
    }
    return true;
}

bool samePixels(const Surface& a, const Surface& b) {
    return a.image().constBits() && b.image().constBits() && a.size() == b.size() &&
           std::memcmp(a.image().constBits(), b.image().constBits(),
                       static_cast<std::size_t>(a.image().sizeInBytes())) == 0;
}

TEST(SimFrames, ShortcutFramesAreTheBytesOfAFullRedraw) {
    QTemporaryDir folder;
    // The caption of this level reaches under the score, and its one loop
    // runs through the head-up row beneath the score: the figure, a ghost and
    // a large pill pass under it, and its tiles there have small pills.
    const QString longNamed =
        folder.filePath(QStringLiteral("Ein sehr langer Name fuer ein Level bis zur Punktzahl.lev"));
    {
        const std::string left(18, 'Y');
        const std::string grid = left + "IIIIXIIIIIIY\n" +  //
                                 left + "IYYYYYYYYYIY\n" +  //
                                 left + "IIZIXPXIIIIY\n";
        QFile file(longNamed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::gridToText(testing::gridFromText(grid)).c_str());
    }
    const FrameCase cases[] = {
        {"level 1", 1, 1, 1990, 11},
        {"level 5", 5, 2, 3970, 12},
        {"level 21, fifteen ghosts", 21, 1, 1995, 13},
        {"long user level name", 0, 1, 1990, 14},
        {"long user level name, cleverer ghost", 0, 4, 7980, 15},
    };
    constexpr int kFrames = 1200;
    std::mt19937 rng(1812);
    EventCounts counts;
    int scoreChanges = 0;
    int extraLives = 0;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options;
        options.level = c.level > 0 ? c.level : 1;
        if (c.level == 0) options.levelFile = longNamed;
        options.intelligence = c.intelligence;
        options.seed = c.seed;
        options.windowSeed = c.seed + 1;
        options.keys = randomKeys(rng, kFrames);
        Simulator shortcut(options), full(options);
        std::string error;
        ASSERT_TRUE(shortcut.setUp(error)) << error;
        ASSERT_TRUE(full.setUp(error)) << error;
        for (Simulator* s : {&shortcut, &full}) s->game().setScore(c.startScore);
        Game& game = shortcut.game();
        // Read only: the writable image() would count as a change of every tile.
        const Surface& frameDc = game.backBufferDc;
        QImage shown = frameDc.image().copy();
        std::vector<std::uint64_t> shownIds(game.backBufferDc.tileIds().begin(), game.backBufferDc.tileIds().end());
        for (int frame = 0; frame < kFrames; ++frame) {
            const int scoreBefore = game.score;
            const int livesBefore = game.lives;
            full.game().backBufferDc.image();  // every tile counts as changed, the score as not drawn
            const sim::FrameRecord record = shortcut.runFrame(frame);
            full.runFrame(frame);
            ASSERT_TRUE(samePixels(game.backBufferDc, full.game().backBufferDc)) << "back buffer, frame " << frame;
            ASSERT_TRUE(samePixels(game.mazeDc, full.game().mazeDc)) << "maze background, frame " << frame;
            const std::span<const std::uint64_t> ids = game.backBufferDc.tileIds();
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] != shownIds[i]) continue;
                ASSERT_TRUE(
                    sameTilePixels(frameDc.image(), shown, static_cast<int>(i), game.backBufferDc.tileColumns()))
                    << "tile " << i << " kept its identity but not its pixels, frame " << frame;
            }
            shown = frameDc.image().copy();
            shownIds.assign(ids.begin(), ids.end());
            if (game.score != scoreBefore) ++scoreChanges;
            if (game.lives == livesBefore + 1 && game.score >= scoreBefore) ++extraLives;
            for (const std::string& e : record.events) ++counts[e.substr(0, e.find(' ', e.find(' ') + 1))];
        }
    }
    EXPECT_GT(scoreChanges, 100);
    EXPECT_GT(extraLives, 0);
    for (const char* seen : {"cue 301", "contact -1", "contact 1", "box Level"}) {
        EXPECT_GT(counts[seen], 0) << seen;
    }
}

}  // namespace
}  // namespace knuspolin
