#pragma once

#include "game/game.h"
#include "support/flow_platform.h"
#include "support/grids.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace knuspolin::testing {

// The figure is walled in on (1, 2); a large and a small pill lie out of its
// reach, so the level never ends.
inline constexpr std::string_view kStandingFigure =
    "YYYYYY\n"
    "YYYYYY\n"
    "YPYXIY\n";

// A game with every service logged, contacts handled at once as if sent,
// and grids of the test's own played as user levels.
class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        platform.attach(game);
        game.loadPictures();
        game.setIntelligence(3);
    }

    // Sets the grid up as a new game does and clears the log.
    void playGrid(std::string_view text) {
        const QString path = writeLevelFile(folder, QStringLiteral("test.lev"), gridToText(gridFromText(text)));
        ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
        newGameOn();
    }
    void playBuiltin(int index) {
        ASSERT_EQ(game.setUpLevel(index, Game::kBuiltinSource), SetUpResult::Done);
        newGameOn();
    }
    void newGameOn() {
        game.setLives(Game::kStartLives);
        game.setScore(0);
        game.repaint(fullClient());
        platform.log.clear();
        platform.shell.boxes.clear();
    }
    void steer(int direction) { game.steer(direction); }
    // Runs ticks until one logs the event, at most limit of them; true when it did.
    bool tickUntil(const std::string& event, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            const std::size_t before = platform.log.events().size();
            game.runTick(gameRandom);
            const std::vector<std::string> events = platform.log.events();
            for (std::size_t e = before; e < events.size(); ++e) {
                if (events[e] == event) return true;
            }
        }
        return false;
    }
    Rect fullClient() const { return Rect{0, 0, platform.shell.client.w, platform.shell.client.h}; }
    std::vector<std::string> log() const { return platform.log.events(); }

    FlowPlatform platform;
    Game game{platform.services()};
    Random gameRandom{1};
    QTemporaryDir folder;
};

// n copies of a group of events, for the animation loops of a sequence.
inline void appendTimes(std::vector<std::string>& to, int n, const std::vector<std::string>& group) {
    for (int i = 0; i < n; ++i) to.insert(to.end(), group.begin(), group.end());
}

}  // namespace knuspolin::testing
