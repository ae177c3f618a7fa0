// Composing a tick's frame and presenting it allocates nothing. This program
// counts every allocation: through a replaced global operator new, and, since
// Qt's strings and images take their memory from malloc, through malloc as
// well where the C library lets a program put its own in front of it.
#include "game/game.h"
#include "platform/frame_presenter.h"
#include "support/recording_sound.h"
#include "support/scripted_random.h"
#include "tests/frame/recording_shell.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KNUSPOLIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KNUSPOLIN_SANITIZED 1
#endif
#endif
// A sanitizer brings its own malloc; then only operator new is counted.
#if defined(__GLIBC__) && !defined(KNUSPOLIN_SANITIZED)
#define KNUSPOLIN_COUNTS_MALLOC 1
#endif

// This test puts its own counting allocator in place of the C library's and
// of operator new, so it calls malloc and free itself.
// NOLINTBEGIN(cppcoreguidelines-no-malloc)
namespace {

std::atomic<bool> counting = false;
std::atomic<long> allocations = 0;

[[maybe_unused]] void countOne() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifdef KNUSPOLIN_COUNTS_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size) {
    countOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    countOne();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    countOne();
    return __libc_realloc(p, size);
}
}
#endif

// operator new counts once; the malloc beneath it must not count again.
void* operator new(std::size_t size) {
    const bool was = counting.exchange(false);
    if (was) allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size == 0 ? 1 : size);
    counting = was;
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace knuspolin {
namespace {

// Counts the allocations of what runs between construction and count().
class AllocationCount {
public:
    AllocationCount() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCount() { counting = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    long count() {
        counting = false;
        return allocations;
    }
};

class TickAllocationTest : public ::testing::TestWithParam<int> {
protected:
    TickAllocationTest() {
        EXPECT_EQ(game.setUpLevel(GetParam(), Game::kBuiltinSource), SetUpResult::Done);
        game.loadPictures();
        game.repaint(Rect{0, 0, 900, 450});
        presenter.resize(Size{1366, 683});
        presenter.present(game.backBufferDc, FrameScale::Stretched);
    }

    // The frame steps of a tick with a pill eaten now and then and the score
    // going up: what the game thread composes and shows.
    void composeTick(int tick) {
        game.backBufferDc.copyBackground(game.mazeDc);
        game.pillField.draw(game.backBufferDc, tick % 3 == 0);
        const TilePos entered = game.player.tick(game.backBufferDc, Player::kMove);
        if (entered != Player::kNoTileEntered && game.tileMap.showsCell(entered.col, entered.row)) {
            game.tileMap.setShowsCell(entered.col, entered.row, 0);
            game.drawMazeTile(entered.col, entered.row);
            game.setScore(game.score + 10);
        }
        game.ghosts.tick(game.backBufferDc, 1, game.player.position(), random);
        game.drawScore(game.backBufferDc);
        presenter.present(game.backBufferDc, FrameScale::Stretched);
    }

    VirtualClock clock;
    testing::ScriptedRandom windowRandom{7};
    testing::RecordingSoundPlayer sound;
    testing::RecordingShell shell;
    Game game{GameServices{clock, windowRandom, sound, shell}};
    Random random{99};
    FramePresenter presenter;
};

TEST(AllocationCount, SeesOperatorNewAndQtAllocations){{AllocationCount count;
void* p = ::operator new(16);
EXPECT_EQ(count.count(), 1);
::operator delete(p);
}  // namespace
#ifdef KNUSPOLIN_COUNTS_MALLOC
{
    AllocationCount count;
    const QString text = QString::number(1234567);
    EXPECT_GE(count.count(), 1);
}
#endif
}  // namespace knuspolin

TEST_P(TickAllocationTest, ComposingAndPresentingTicksAllocatesNothing) {
    const int turns[] = {kLeft, kUp, kRight, kDown};
    AllocationCount count;
    for (int tick = 0; tick < 400; ++tick) {
        if (tick % 25 == 0) game.player.requestDirection(turns[(tick / 25) % 4]);
        composeTick(tick);
    }
    EXPECT_EQ(count.count(), 0);
    EXPECT_GT(game.score, 0) << "the figure ate along the way";
}

// Level 1 and a level with fifteen ghosts.
INSTANTIATE_TEST_SUITE_P(Levels, TickAllocationTest, ::testing::Values(0, 25));

}  // namespace
}  // namespace knuspolin
