/*
 * Checks the game object against a test platform: when it is paused, which cues get through, what
 * its setters derive, and how steering shares the state with a ticking thread. Play begins with
 * startPlay(); resume() has no effect before that, and neither has any after the game is over.
 * Cues are read back from the platform's sound recorder.
 */
#include "game/game.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

#include <thread>

namespace knuspolin {
namespace {

class GameTest : public ::testing::Test {
protected:
    // Must stay above `game`, which is built from its services: members are constructed in this
    // order and destroyed in reverse.
    testing::TestPlatform platform;
    Game game{platform.services()};
};

TEST_F(GameTest, NewGameIsPausedWithTwoLivesAndSound) {
    EXPECT_EQ(game.paused(), 1);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.soundOn, 1);
    EXPECT_EQ(game.nextLifeStep, 1);
    EXPECT_EQ(game.stopRequested, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.userLevelName, "-");
    game.resume();
    EXPECT_EQ(game.paused(), 1) << "resume does nothing before the first steering key";
    game.startPlay();
    EXPECT_EQ(game.paused(), 0);
    EXPECT_EQ(game.levelStarted(), 1);
}

TEST_F(GameTest, CuesAreSilentWhileSoundIsOffExceptThroughPlayCueAlways) {
    game.playCue(268);
    game.setSound(0);
    game.playCue(268);
    game.playCueAlways(270);
    EXPECT_EQ(platform.sound.cues(), (std::vector<int>{268, 270}));
}

TEST_F(GameTest, EndedGameIsNeitherResumedNorStarted) {
    game.changePhase(PhaseEvent::GameOver);
    game.startPlay();
    EXPECT_EQ(game.paused(), 1);
    game.resume();
    EXPECT_EQ(game.paused(), 1);
}

TEST_F(GameTest, Setters) {
    // The delay runs against the speed, 5 - speed: 5 gives 0, 0 gives 5.
    game.setAnimSpeed(5);
    EXPECT_EQ(game.pillAnimDelay, 0);
    game.setAnimSpeed(0);
    EXPECT_EQ(game.pillAnimDelay, 5);

    game.nextLifeStep = 4;
    // Only a score of 0 sets the next life step back to 1; 120 leaves the 4 alone.
    game.setScore(120);
    EXPECT_EQ(game.nextLifeStep, 4);
    game.setScore(0);
    EXPECT_EQ(game.nextLifeStep, 1);

    game.setIntelligence(1);
    EXPECT_EQ(game.intelligence, 1);
    // Again reversed: intelligence 1 gives 4, intelligence 4 gives 1.
    EXPECT_EQ(game.ghosts.smartEvery, 4);
    game.setIntelligence(4);
    EXPECT_EQ(game.ghosts.smartEvery, 1);

    game.setTickDelay(50);
    EXPECT_EQ(game.tickDelayMs, 50);
    game.passwordEarned = 1;
    game.clearPasswordEarned();
    EXPECT_EQ(game.passwordEarned, 0);
}

// Steering from the window thread while another thread owns the state and
// moves the figure: the key goes into the mailbox then, to the figure
// between ticks. Run under ThreadSanitizer, this shows no race.
TEST_F(GameTest, SteeringNeverMeetsTheTick) {
    ASSERT_EQ(game.setUpLevel(0, "-"), SetUpResult::Done);
    std::atomic<bool> done = false;
    std::thread ticker([&] {
        Surface frame(900, 450);
        // The figure is moved only while this thread owns the state, and ownership is given back
        // after each tick so that steer() finds it both free and taken.
        for (int i = 0; i < 2000; ++i) {
            while (!game.ownership().tryTake()) std::this_thread::yield();
            game.player.tick(frame, Player::kMove);
            game.ownership().release();
        }
        done = true;
    });
    const int headings[] = {kLeft, kUp, kRight, kDown};
    for (int i = 0; !done; ++i) game.steer(headings[i % 4]);
    ticker.join();
    EXPECT_GE(game.player.tileX, 0);
}

}  // namespace
}  // namespace knuspolin
