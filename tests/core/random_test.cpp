#include "platform/random.h"

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

// The C runtime's generator, as every Windows build of the game drew from it.
TEST(Random, FollowsTheClassicRuntimeSequence) {
    Random fromDefault;
    EXPECT_EQ(fromDefault.next(), 41);
    EXPECT_EQ(fromDefault.next(), 18467);
    EXPECT_EQ(fromDefault.next(), 6334);
    EXPECT_EQ(fromDefault.next(), 26500);

    Random seeded(12345);
    seeded.next();
    seeded.seed(1);
    EXPECT_EQ(seeded.next(), 41) << "seed() restarts the sequence";
}

TEST(Random, StaysWithinFifteenBits) {
    Random random(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        const int r = random.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Random::kMax);
    }
}

}  // namespace
}  // namespace knuspolin
