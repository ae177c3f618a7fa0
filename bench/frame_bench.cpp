// What a frame costs: composing one tick, stretching a frame over the window
// and presenting a typical tick, each against a plain copy of a buffer of the
// size it writes. The counter "x_copy" is the ratio to that copy, measured in
// the same run; the targets are at most 1.5 for a tick with fifteen ghosts, 3
// for a full stretch and 0.5 for the present of a typical tick.
#include "game/game.h"
#include "platform/frame_presenter.h"
#include "platform/null_services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <ctime>

namespace knuspolin {
namespace {

using SteadyClock = std::chrono::steady_clock;

// This thread's CPU time in nanoseconds.
double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The median time of a plain copy of a w x h RGB32 buffer, in nanoseconds.
double plainCopyNs(int w, int h) {
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    std::vector<std::uint32_t> from(bytes / 4, 0xFF204080u), to(bytes / 4);
    std::vector<double> times;
    for (int i = 0; i < 201; ++i) {
        const auto start = SteadyClock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double, std::nano>(SteadyClock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 100, times.end());
    return times[100];
}

// Runs prepare (untimed) and body once per iteration and reports the mean
// time of body against the plain copy of a w x h buffer.
template <typename Prepare, typename Body>
void runAgainstCopy(benchmark::State& state, int w, int h, Prepare&& prepare, Body&& body) {
    double totalNs = 0;
    for ([[maybe_unused]] auto _ : state) {
        prepare();
        const auto start = SteadyClock::now();
        body();
        totalNs += std::chrono::duration<double, std::nano>(SteadyClock::now() - start).count();
    }
    const double copyNs = plainCopyNs(w, h);
    state.counters["copy_us"] = copyNs / 1000.0;
    state.counters["x_copy"] = totalNs / static_cast<double>(state.iterations()) / copyNs;
}

template <typename Body>
void runAgainstCopy(benchmark::State& state, int w, int h, Body&& body) {
    runAgainstCopy(
        state, w, h, [] {}, body);
}

void BM_PlainCopy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> from(static_cast<std::size_t>(w) * h, 0xFF204080u), to(from.size());
    for ([[maybe_unused]] auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(from.size()) * 4);
}
BENCHMARK(BM_PlainCopy)->Args({900, 450})->Args({1800, 900})->Args({1366, 683});

// A game with its pictures loaded, a level set up and its first frame composed.
struct PlayingGame {
    explicit PlayingGame(int levelIndex) {
        game.setUpLevel(levelIndex, Game::kBuiltinSource);
        game.loadPictures();
        game.repaint(Rect{0, 0, 900, 450});
        game.setLarge(1);
        game.player.requestDirection(kLeft);
    }

    // The frame steps of one tick, as the game thread runs them.
    void composeTick() {
        game.backBufferDc.copyBackground(game.mazeDc);
        game.pillField.draw(game.backBufferDc, 1);
        const TilePos entered = game.player.tick(game.backBufferDc, Player::kMove);
        if (entered != Player::kNoTileEntered && game.tileMap.showsCell(entered.col, entered.row)) {
            game.tileMap.setShowsCell(entered.col, entered.row, 0);
            game.drawMazeTile(entered.col, entered.row);
            game.setScore(game.score + 10);
        }
        if (entered != Player::kNoTileEntered) game.player.requestDirection(turns[turn++ % 4]);
        game.ghosts.tick(game.backBufferDc, 1, game.player.position(), random);
        game.drawScore(game.backBufferDc);
    }

    VirtualClock clock;
    Random windowRandom{1};
    NullSoundPlayer sound;
    NullShell shell;
    Game game{GameServices{clock, windowRandom, sound, shell}};
    Random random{42};
    int turn = 0;
    static constexpr int turns[4] = {kUp, kLeft, kDown, kRight};
};

// Level 1 (4 ghosts, 4 large pills) and level 21 (15 ghosts, 6 large pills).
void BM_TickComposition(benchmark::State& state) {
    PlayingGame playing(static_cast<int>(state.range(0)));
    state.SetLabel(std::to_string(playing.game.ghosts.ghostCount) + " ghosts, " +
                   std::to_string(playing.game.pillField.count()) + " large pills");
    runAgainstCopy(state, 900, 450, [&] { playing.composeTick(); });
}
BENCHMARK(BM_TickComposition)->Arg(0)->Arg(20);

// Continuous play as the game thread has it: whole ticks (runTick) of a
// built-in level, the figure turning at random where the way is open, a
// caught figure starting again at once. Only the ticks that send no message
// count (a contact runs a whole sequence inside its tick); the window's
// presenter is not part of it. "tick_us" is the mean time of such a tick.
struct ContinuousPlay {
    explicit ContinuousPlay(int levelIndex) : levelIndex_(levelIndex) { start(); }

    // The next tick is due: steer, and start the level again once it has
    // ended or waits for a key.
    void prepare() {
        if (playing_->game->gameEnded() || playing_->game->phase() == PlayPhase::LevelCleared) start();
        Game& game = *playing_->game;
        if (game.paused()) game.startPlay();
        const Player& p = game.player;
        if (p.stepX == 0 && p.stepY == 0 && steering_.next() % 4 == 0) {
            const int d = steering_.next() % 4;
            if (p.walkable(p.tileX + columnStep(d), p.tileY + rowStep(d))) game.player.requestDirection(d);
        }
    }
    // True for a tick that ran and sent no message.
    bool tick() {
        messageSent_ = false;
        return playing_->game->runTick(gameRandom_) && !messageSent_;
    }

private:
    struct Playing {
        VirtualClock clock;
        Random windowRandom{1};
        NullSoundPlayer sound;
        NullShell shell;
        std::unique_ptr<Game> game = std::make_unique<Game>(GameServices{clock, windowRandom, sound, shell});
    };

    void start() {
        playing_ = std::make_unique<Playing>();
        Game& game = *playing_->game;
        game.setUpLevel(levelIndex_, Game::kBuiltinSource);
        game.loadPictures();
        game.setIntelligence(1);
        game.setAnimSpeed(3);
        game.setLives(9);
        game.repaint(Rect{0, 0, 900, 450});
        game.startPlay();
        game.onMessageSent = [this](const GameMessage&) { messageSent_ = true; };
    }

    int levelIndex_;
    bool messageSent_ = false;
    std::unique_ptr<Playing> playing_;
    Random gameRandom_{42};
    Random steering_{5};
};

// Level 1 (4 ghosts) and level 21 (15 ghosts).
void BM_ContinuousPlayTick(benchmark::State& state) {
    ContinuousPlay play(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) {  // past the first frame's full copies
        play.prepare();
        play.tick();
    }
    double totalNs = 0;
    std::int64_t counted = 0;
    for ([[maybe_unused]] auto _ : state) {
        play.prepare();
        const auto start = SteadyClock::now();
        const bool plain = play.tick();
        const double ns = std::chrono::duration<double, std::nano>(SteadyClock::now() - start).count();
        if (!plain) continue;
        totalNs += ns;
        ++counted;
    }
    state.counters["tick_us"] = counted > 0 ? totalNs / static_cast<double>(counted) / 1000.0 : 0.0;
    state.counters["ticks"] = static_cast<double>(counted);
}
BENCHMARK(BM_ContinuousPlayTick)->Arg(0)->Arg(20);

// The same with the game thread's 10 ms sleep before each tick, as in play:
// the caches have gone cold by then, which makes copies dearer than their
// size says. The thread's own CPU time of each tick; "tick_us" is the median.
void BM_ContinuousPlayTickAfterSleep(benchmark::State& state) {
    ContinuousPlay play(static_cast<int>(state.range(0)));
    std::vector<double> times;
    for ([[maybe_unused]] auto _ : state) {
        play.prepare();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double start = threadCpuNs();
        const bool plain = play.tick();
        const double ns = threadCpuNs() - start;
        if (plain) times.push_back(ns);
    }
    if (times.empty()) return;
    const auto middle = static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), times.begin() + middle, times.end());
    state.counters["tick_us"] = times[static_cast<std::size_t>(middle)] / 1000.0;
}
BENCHMARK(BM_ContinuousPlayTickAfterSleep)->Arg(0)->Iterations(500);

// A whole picture, as after a resize or a full repaint.
void BM_FullStretch(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    PlayingGame playing(0);
    FramePresenter presenter;
    presenter.resize(Size{w, h});
    runAgainstCopy(state, w, h, [&] {
        presenter.redrawAll();
        presenter.present(playing.game.backBufferDc, FrameScale::Stretched);
    });
}
BENCHMARK(BM_FullStretch)->Args({1800, 900})->Args({1366, 683});

// The raster layer's general stretch of the whole frame, for comparison.
void BM_SurfaceStretch(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    PlayingGame playing(0);
    Surface window(w, h);
    runAgainstCopy(state, w, h, [&] {
        window.stretchBlit(RasterOp::Copy, Rect{0, 0, w, h}, playing.game.backBufferDc, Rect{0, 0, 900, 450});
    });
}
BENCHMARK(BM_SurfaceStretch)->Args({1800, 900})->Args({1366, 683});

// Level 1 in play: each tick moves the sprites, eats a small pill and
// raises the score; only the present of its frame is timed.
void BM_PresentTypicalTick(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto playing = std::make_unique<PlayingGame>(0);
    FramePresenter presenter;
    presenter.resize(Size{w, h});
    presenter.present(playing->game.backBufferDc, FrameScale::Stretched);
    int eaten = 0;
    const auto composeTypicalTick = [&] {
        playing->composeTick();
        // The next small pill in reading order; a level eaten bare starts again.
        for (;;) {
            for (; eaten < kGridCells; ++eaten) {
                const int col = eaten % kGridColumns, row = eaten / kGridColumns;
                if (playing->game.grid.at(col, row) == 'I' && playing->game.tileMap.showsCell(col, row)) break;
            }
            if (eaten < kGridCells) break;
            playing = std::make_unique<PlayingGame>(0);
            eaten = 0;
        }
        const int col = eaten % kGridColumns, row = eaten / kGridColumns;
        playing->game.tileMap.setShowsCell(col, row, 0);
        playing->game.drawMazeTile(col, row);
        playing->game.setScore(playing->game.score + 10);
        playing->game.backBufferDc.blit(RasterOp::Copy, col * kTilePx, row * kTilePx, kTilePx, kTilePx,
                                        playing->game.mazeDc, col * kTilePx, row * kTilePx);
        playing->game.drawScore(playing->game.backBufferDc);
    };
    runAgainstCopy(state, w, h, composeTypicalTick,
                   [&] { presenter.present(playing->game.backBufferDc, FrameScale::Stretched); });
}
BENCHMARK(BM_PresentTypicalTick)->Args({1800, 900})->Args({1366, 683});

}  // namespace
}  // namespace knuspolin
