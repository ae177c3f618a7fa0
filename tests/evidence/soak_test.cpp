// The soak: every built-in level at every intelligence, played by the real
// game through knuspolin-sim's simulator with random steering that leans
// towards the pills, so that levels are also won and not only lost. After
// every frame the game's invariants are checked, and so are the two
// transitions a short random game hardly reaches: a cleared level leads to
// the next one, and a game over ranks its score in the highscore table.
//
// The number of ticks comes from KNUSPOLIN_SOAK_TICKS (the short form in the
// test command plays 150 000; tests/evidence/long_runs.sh plays 1 000 000).
#include "maze/builtin_levels.h"
#include "maze/tile_alphabet.h"
#include "support/environment_count.h"
#include "tools/sim/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

namespace knuspolin {
namespace {

using sim::SimOptions;
using sim::Simulator;

// The short form: about half a minute in the release build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long kShortFormTicks = 30000;
#else
constexpr long kShortFormTicks = 300000;
#endif
constexpr int kPatientLives = 40;
constexpr int kCombinations = kBuiltinLevelCount * 4;

long tickBudget() { return testing::countFromEnvironment("KNUSPOLIN_SOAK_TICKS", kShortFormTicks); }

// What the soak saw, over all levels; printed at the end and looked at there.
struct SoakCounts {
    long ticks = 0;
    long frames = 0;
    int levelsCleared = 0;
    int finales = 0;
    int gameOvers = 0;
    int highscoresEntered = 0;
    int contacts = 0;
    int ghostsEaten = 0;
    int newGames = 0;
};

// The tile an actor stands on and, between tiles, the one it moves into.
std::array<TilePos, 2> tilesCovered(int tileX, int tileY, int stepX, int stepY) {
    return {TilePos{tileX, tileY}, TilePos{tileX + (stepX > 0) - (stepX < 0), tileY + (stepY > 0) - (stepY < 0)}};
}

bool smallPillAt(const Game& game, int col, int row) {
    return game.player.walkable(col, row) && game.tileMap.showsCell(col, row);
}

bool largePillAt(const Game& game, int col, int row) {
    const int i = game.pillField.indexOf(col, row);
    return i >= 0 && game.pillField.present(i);
}

int pillsShown(const Game& game) {
    int shown = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) shown += smallPillAt(game, col, row) ? 1 : 0;
    }
    return shown + game.pillField.presentCount();
}

// What a level holds when it has just been set up: its catalogue's pills,
// large ones beyond fifteen being plain floor.
int pillsOfNewLevel(int levelIndex) {
    const LevelCatalogueEntry& entry = levelCatalogue()[levelIndex];
    return entry.smallPills + std::min(entry.largePills, 15);
}

void checkInvariants(const Game& game) {
    ASSERT_EQ(game.pillsLeft, pillsShown(game)) << "pillsLeft against the small pills shown and large ones present";
    ASSERT_GE(game.lives, 0);
    const Player& p = game.player;
    ASSERT_TRUE(p.stepX == 0 || p.stepY == 0);
    for (const TilePos t : tilesCovered(p.tileX, p.tileY, p.stepX, p.stepY)) {
        ASSERT_TRUE(p.walkable(t.col, t.row)) << "figure on " << t.col << "," << t.row;
    }
    const GhostGroup& group = game.ghosts;
    ASSERT_GE(group.ghostCount, 0);
    ASSERT_LE(group.ghostCount, GhostGroup::kCapacity);
    for (int i = 0; i < group.ghostCount; ++i) {
        const Ghost& g = group.ghost(i);
        ASSERT_TRUE(g.stepX == 0 || g.stepY == 0) << "ghost " << i;
        ASSERT_LE(std::abs(g.stepX + g.stepY), GhostGroup::kStepsPerTile) << "ghost " << i;
        for (const TilePos t : tilesCovered(g.tileX, g.tileY, g.stepX, g.stepY)) {
            const int cell = group.mapCell(t.col, t.row);
            ASSERT_NE(cell, kGhostWall) << "ghost " << i << " on a wall at " << t.col << "," << t.row;
            // A door is open to a ghost through its passage, which the
            // decision that takes it there uses up; a ghost that still has it
            // can only be in a door by walking off its home tile straight
            // into one, as a ghost sent home does on its home heading.
            const bool nextToHome = std::abs(t.col - g.homeX) + std::abs(t.row - g.homeY) == 1;
            if (cell == kGhostDoor && g.mayPassDoor != 0) {
                ASSERT_TRUE(nextToHome) << "ghost " << i << " in a door it may not pass";
            }
        }
    }
}

// The highscore table as the game must have it: the five best scores, a new
// one above every equal one, a score equal to the fifth not entering.
class TableModel {
public:
    // The rank the score takes, 0 for none, and the table afterwards.
    int enter(int score) {
        if (score <= points_[4]) return 0;
        int rank = 1;
        while (rank <= 4 && score < points_[rank - 1]) ++rank;
        for (int k = 4; k >= rank; --k) points_[k] = points_[k - 1];
        points_[rank - 1] = score;
        return rank;
    }

private:
    std::array<int, 5> points_{};  // the first start's table
};

// Steering as a player might: now and then a key, most often the way to the
// nearest pill that keeps clear of the ghosts, sometimes any way at all.
class Steering {
public:
    explicit Steering(std::uint32_t seed) : rng_(seed) {}

    // The direction to press in this frame, or -1 for none.
    int next(const Game& game) {
        if (frameUntilKey_-- > 0 && !game.paused()) return kNone;
        frameUntilKey_ = pick(0, 1);
        if (pick(0, 99) < 2) return pick(kLeft, kDown);
        return bestWay(game);
    }
    bool chance(int percent) { return pick(0, 99) < percent; }
    std::uint32_t seed() { return static_cast<std::uint32_t>(rng_()); }

private:
    static constexpr int kFar = 1000;
    static constexpr int kDangerSteps = 1;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Between tiles a key either reverses at once or turns on the tile ahead;
    // the choice is made for the tile ahead, and a figure heading into
    // danger turns back.
    int bestWay(const Game& game) const {
        const Player& p = game.player;
        const TilePos ahead = tileAhead(p);
        if (!isInsideGrid(ahead.col, ahead.row)) return kNone;
        const std::array<int, kGridCells> ghostSteps = stepsFromGhosts(game);
        const bool between = p.stepX != 0 || p.stepY != 0;
        if (between && ghostSteps[ahead.row * kGridColumns + ahead.col] <= kDangerSteps) return reverseOf(p.direction);
        const int towards = wayToNearestPill(game, ahead, ghostSteps);
        return towards != kNone ? towards : wayAway(game, ahead, ghostSteps);
    }

    // The tile the figure arrives on next: after a reversal between tiles
    // it heads back to the one it stands on.
    static TilePos tileAhead(const Player& p) {
        const int offset = p.stepX + p.stepY;
        const int towards = columnStep(p.direction) + rowStep(p.direction);
        if (offset == 0 || (offset > 0) != (towards > 0)) return TilePos{p.tileX, p.tileY};
        return tilesCovered(p.tileX, p.tileY, p.stepX, p.stepY)[1];
    }

    // Breadth first to the nearest pill over the tiles the figure reaches
    // before any ghost that is not frightened.
    static int wayToNearestPill(const Game& game, TilePos from, const std::array<int, kGridCells>& ghostSteps) {
        const Player& p = game.player;
        std::array<int, kGridCells> firstStep;
        std::array<int, kGridCells> steps;
        firstStep.fill(-2);
        steps.fill(kFar);
        std::deque<TilePos> queue{from};
        firstStep[from.row * kGridColumns + from.col] = kNone;
        steps[from.row * kGridColumns + from.col] = 0;
        while (!queue.empty()) {
            const TilePos t = queue.front();
            queue.pop_front();
            const int here = firstStep[t.row * kGridColumns + t.col];
            const int stepsHere = steps[t.row * kGridColumns + t.col];
            if (here != kNone && (smallPillAt(game, t.col, t.row) || largePillAt(game, t.col, t.row))) return here;
            for (int d = kLeft; d <= kDown; ++d) {
                const TilePos n{t.col + columnStep(d), t.row + rowStep(d)};
                if (!p.walkable(n.col, n.row)) continue;
                const int at = n.row * kGridColumns + n.col;
                if (firstStep[at] != -2 || stepsHere + 1 + kDangerSteps > ghostSteps[at]) continue;
                firstStep[at] = here == kNone ? d : here;
                steps[at] = stepsHere + 1;
                queue.push_back(n);
            }
        }
        return kNone;
    }

    // No safe way to a pill: the neighbour farthest from the ghosts.
    static int wayAway(const Game& game, TilePos from, const std::array<int, kGridCells>& ghostSteps) {
        int best = kNone;
        int bestSteps = -1;
        for (int d = kLeft; d <= kDown; ++d) {
            const TilePos n{from.col + columnStep(d), from.row + rowStep(d)};
            if (!game.player.walkable(n.col, n.row)) continue;
            const int steps = ghostSteps[n.row * kGridColumns + n.col];
            if (steps > bestSteps) {
                best = d;
                bestSteps = steps;
            }
        }
        return best;
    }

    // How many tiles each tile is from the nearest ghost that is not frightened.
    static std::array<int, kGridCells> stepsFromGhosts(const Game& game) {
        std::array<int, kGridCells> steps;
        steps.fill(kFar);
        std::deque<TilePos> queue;
        for (int i = 0; i < game.ghosts.ghostCount; ++i) {
            const Ghost& g = game.ghosts.ghost(i);
            if (i == game.ghosts.eatenGhost) continue;
            // Frightened ghosts are harmless until the fright is nearly over.
            if (g.frightened && game.ghosts.frightTicks < GhostGroup::kFrightTicks - 40) continue;
            for (const TilePos t : tilesCovered(g.tileX, g.tileY, g.stepX, g.stepY)) {
                if (!isInsideGrid(t.col, t.row)) continue;
                steps[t.row * kGridColumns + t.col] = 0;
                queue.push_back(t);
            }
        }
        while (!queue.empty()) {
            const TilePos t = queue.front();
            queue.pop_front();
            const int here = steps[t.row * kGridColumns + t.col];
            for (int d = kLeft; d <= kDown; ++d) {
                const TilePos n{t.col + columnStep(d), t.row + rowStep(d)};
                if (!isInsideGrid(n.col, n.row) || game.ghosts.mapCell(n.col, n.row) == kGhostWall) continue;
                int& there = steps[n.row * kGridColumns + n.col];
                if (there <= here + 1) continue;
                there = here + 1;
                queue.push_back(n);
            }
        }
        return steps;
    }

    std::mt19937 rng_;
    int frameUntilKey_ = 0;
};

bool sawEvent(const sim::FrameRecord& record, const std::string& prefix) {
    return std::any_of(record.events.begin(), record.events.end(),
                       [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

int highscoreRankIn(const sim::FrameRecord& record) {
    for (const std::string& e : record.events) {
        if (e.rfind("highscore ", 0) == 0) return std::stoi(e.substr(10));
    }
    return -1;
}

// One level at one intelligence for a number of ticks. A game over starts
// either a new game (Return, built-in level 1) or the same level afresh. A
// patient player starts its first game with many lives, as the extra lives
// of a long game give them, so that big levels are cleared too.
void soakLevel(int level, int intelligence, long ticks, bool patient, Steering& steering, SoakCounts& counts) {
    auto makeSimulator = [&] {
        SimOptions options;
        options.level = level;
        options.intelligence = intelligence;
        options.seed = steering.seed();
        options.windowSeed = steering.seed();
        options.sound = steering.chance(50) ? 1 : 0;
        options.frames = 0;
        return std::make_unique<Simulator>(options);
    };
    std::unique_ptr<Simulator> simulator = makeSimulator();
    std::string error;
    ASSERT_TRUE(simulator->setUp(error)) << error;
    if (patient) simulator->game().setLives(kPatientLives);
    TableModel table;
    long ticksLeft = ticks;
    // Frames in which nothing ticks are bounded: every paused frame presses a key.
    for (int frame = 0; ticksLeft > 0; ++frame) {
        Game& game = simulator->game();
        SCOPED_TRACE("level " + std::to_string(level) + " intelligence " + std::to_string(intelligence) + " frame " +
                     std::to_string(frame) + " on level index " + std::to_string(game.levelIndex));
        const int levelBefore = game.levelIndex;
        const int scoreBefore = game.score;
        const int livesBefore = game.lives;
        bool newGame = false;

        if (game.gameEnded()) {
            if (steering.chance(50)) {
                simulator = makeSimulator();
                ASSERT_TRUE(simulator->setUp(error)) << error;
                table = TableModel();
                ++counts.newGames;
                continue;
            }
            // Return as the window's keyboard handler takes it after a game over.
            game.newGame();
            newGame = true;
            ++counts.newGames;
            ASSERT_EQ(game.levelIndex, 0);
            ASSERT_EQ(game.score, 0);
            ASSERT_EQ(game.lives, Game::kStartLives);
        } else if (const int d = steering.next(game); d != kNone) {
            // A steering key as the window's keyboard handler takes it.
            game.steer(d);
        } else if (steering.chance(1)) {
            game.pause();
        }

        const sim::FrameRecord record = simulator->runFrame(frame);
        ++counts.frames;
        if (record.ticked) {
            ++counts.ticks;
            --ticksLeft;
        }
        ASSERT_NO_FATAL_FAILURE(checkInvariants(game));
        if (sawEvent(record, "contact 1")) ++counts.contacts;
        if (sawEvent(record, "contact -1")) ++counts.ghostsEaten;

        // Points are never taken away within a game.
        if (!newGame) {
            ASSERT_GE(game.score, scoreBefore);
        }

        // A cleared level is over within its frame: a built-in level in play
        // always has pills left.
        if (!game.gameEnded()) {
            ASSERT_GT(game.pillsLeft, 0) << "a cleared level did not move on";
        }
        if (game.levelIndex != levelBefore && !newGame) {
            ASSERT_EQ(game.levelIndex, levelBefore + 1) << "a cleared level leads to the next one";
            ASSERT_GE(game.lives, livesBefore) << "no life is lost in winning a level";
            if (game.levelIndex < kBuiltinLevelCount) {
                ++counts.levelsCleared;
                ASSERT_EQ(game.pillsLeft, pillsOfNewLevel(game.levelIndex));
                ASSERT_EQ(game.levelStarted(), 0) << "the next level waits for a key";
                ASSERT_EQ(game.paused(), 1);
                ASSERT_EQ(game.passwordEarned, 1);
                ASSERT_TRUE(sawEvent(record, "box Knuspolin: Level " + std::to_string(game.levelIndex + 1)));
            } else {
                ++counts.finales;
                ASSERT_EQ(game.gameEnded(), 1) << "the finale ends the game";
            }
        }

        // Every end of a game ranks its score, as the table says it must.
        if (game.gameEnded()) {
            const int rank = highscoreRankIn(record);
            ASSERT_GE(rank, 0) << "a game over without a highscore check";
            ASSERT_EQ(rank, table.enter(game.score)) << "score " << game.score;
            if (rank > 0) ++counts.highscoresEntered;
            if (game.levelIndex < kBuiltinLevelCount) {
                ++counts.gameOvers;
                ASSERT_EQ(game.lives, 0);
            }
        } else {
            ASSERT_EQ(highscoreRankIn(record), -1) << "a highscore check while the game goes on";
        }
    }
}

TEST(Soak, EveryLevelAtEveryIntelligenceKeepsTheGameWhole) {
    const long budget = tickBudget();
    const long perCombination = std::max(1L, budget / kCombinations);
    Steering steering(20261218);
    SoakCounts counts;
    for (int level = 1; level <= kBuiltinLevelCount; ++level) {
        for (int intelligence = 1; intelligence <= 4; ++intelligence) {
            // The patient half gets three quarters of the ticks: clearing a
            // big level takes some 4000.
            const bool patient = (level + intelligence) % 2 == 0;
            soakLevel(level, intelligence, patient ? perCombination * 3 / 2 : perCombination / 2, patient, steering,
                      counts);
            if (HasFatalFailure()) return;
        }
    }
    std::printf(
        "soak: %ld ticks in %ld frames; %d levels cleared, %d finales, %d games over, %d highscores entered, "
        "%d figures caught, %d ghosts eaten, %d new games\n",
        counts.ticks, counts.frames, counts.levelsCleared, counts.finales, counts.gameOvers, counts.highscoresEntered,
        counts.contacts, counts.ghostsEaten, counts.newGames);
    EXPECT_GE(counts.ticks, perCombination * kCombinations * 99 / 100);
    EXPECT_GT(counts.ghostsEaten, 0);
    // The short form gives each level a few hundred ticks: too few to clear a
    // level or lose three lives. The long form must see both.
    if (budget > kShortFormTicks) {
        EXPECT_GT(counts.levelsCleared, 0) << "the steering wins levels too";
        EXPECT_GT(counts.gameOvers, 0);
        EXPECT_GT(counts.highscoresEntered, 0);
    }
}

}  // namespace
}  // namespace knuspolin
