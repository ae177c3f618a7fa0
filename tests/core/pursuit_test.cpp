#include "actors/ghost_group.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <string>

namespace knuspolin {
namespace {

using testing::ScriptedRandom;

constexpr int kCol = 10;
constexpr int kRow = 7;

// A ghost about to arrive on (10, 7), whose neighbours are open as given
// (in Direction order: left, right, up, down).
class Arrival {
public:
    Arrival(int heading, std::array<int, 4> neighbours, int startCode = -2) {
        ghosts.setMapCell(kRow, kCol, kGhostOpen);
        ghosts.setMapCell(kRow, kCol - 1, neighbours[kLeft]);
        ghosts.setMapCell(kRow, kCol + 1, neighbours[kRight]);
        ghosts.setMapCell(kRow - 1, kCol, neighbours[kUp]);
        ghosts.setMapCell(kRow + 1, kCol, neighbours[kDown]);
        // It sets out from the tile behind (10, 7) and has covered the whole way.
        ghosts.addGhost(kCol - columnStep(heading), kRow - rowStep(heading), startCode == -2 ? heading : startCode);
        Ghost& g = ghosts.ghost(0);
        g.stepX = columnStep(heading) * 10;
        g.stepY = rowStep(heading) * 10;
        ghosts.setIntelligence(4);  // every decision pursues
    }

    int decide(Random& random) { return ghosts.chooseDirection(0, random); }

    GhostGroup ghosts;
};

constexpr std::array<int, 4> kCrossing{kGhostOpen, kGhostOpen, kGhostOpen, kGhostOpen};

int directionFromName(char c) {
    switch (c) {
        case 'L': return kLeft;
        case 'R': return kRight;
        case 'U': return kUp;
        case 'D': return kDown;
        default: return kNone;
    }
}

struct TargetRow {
    const char* where;
    int dx;
    int dy;
    // Per heading left, right, up, down: one way, or "A/B" for a draw that
    // takes A on an even value and B on an odd one.
    const char* chase[4];
    const char* flee[4];
};

// Every position of the target around a ghost arriving on a crossing.
const TargetRow kTargets[] = {
    {"left and above", -2, -2, {"L/U", "U", "L/U", "L"}, {"D", "R", "R", "D"}},
    {"straight above", 0, -2, {"U", "U", "U", "L/R"}, {"D", "D", "L/R", "D"}},
    {"right and above", 2, -2, {"U", "R/U", "R/U", "R"}, {"L", "D", "L", "D"}},
    {"straight left", -2, 0, {"L", "U/D", "L", "L"}, {"U/D", "R", "R", "R"}},
    {"on the ghost's tile", 0, 0, {"D", "D", "R", "R"}, {"U", "U", "L", "R"}},
    {"straight right", 2, 0, {"U/D", "R", "R", "R"}, {"L", "U/D", "L", "L"}},
    {"left and below", -2, 2, {"L/D", "D", "L", "L/D"}, {"U", "R", "U", "R"}},
    {"straight below", 0, 2, {"D", "D", "L/R", "D"}, {"U", "U", "U", "L/R"}},
    {"right and below", 2, 2, {"D", "R/D", "R", "R/D"}, {"L", "U", "U", "L"}},
};

void expectDecision(const std::string& expected, int heading, int dx, int dy, bool frightened,
                    const std::string& what) {
    const bool isDraw = expected.size() == 3;
    for (int r = 0; r < (isDraw ? 2 : 1); ++r) {
        Arrival arrival(heading, kCrossing);
        arrival.ghosts.setTarget(kCol + dx, kRow + dy);
        if (frightened) arrival.ghosts.setFrightened(1);
        ScriptedRandom random{r};
        const int want = directionFromName(expected[isDraw ? r * 2 : 0]);
        EXPECT_EQ(arrival.decide(random), want) << what << ", heading " << heading << ", draw " << r;
        EXPECT_EQ(random.draws(), isDraw ? 1u : 0u) << what << ", heading " << heading;
    }
}

TEST(Pursuit, ChasesOnACrossingForEveryTargetPosition) {
    for (const TargetRow& row : kTargets) {
        for (int heading = kLeft; heading <= kDown; ++heading) {
            expectDecision(row.chase[heading], heading, row.dx, row.dy, false, row.where);
        }
    }
}

TEST(Pursuit, FrightenedGhostFleesOnACrossingForEveryTargetPosition) {
    for (const TargetRow& row : kTargets) {
        for (int heading = kLeft; heading <= kDown; ++heading) {
            expectDecision(row.flee[heading], heading, row.dx, row.dy, true, std::string("frightened, ") + row.where);
        }
    }
}

TEST(Pursuit, WanderAmongThreeWaysGoesByTheDrawModThree) {
    // Per heading, the way taken for r mod 3 = 0, 1, 2.
    const char* kWander[4] = {"LDU", "RUD", "LRU", "LRD"};
    for (int heading = kLeft; heading <= kDown; ++heading) {
        for (int r = 0; r < 6; ++r) {
            Arrival arrival(heading, kCrossing);
            arrival.ghosts.setIntelligence(1);  // the first decision wanders
            arrival.ghosts.setTarget(kCol, kRow);
            ScriptedRandom random{r};
            EXPECT_EQ(arrival.decide(random), directionFromName(kWander[heading][r % 3]))
                << "heading " << heading << ", r " << r;
            EXPECT_EQ(random.draws(), 1u);
        }
    }
}

TEST(Pursuit, TwoWaysWanderByTheDrawModTwoAndPursueByTheTarget) {
    // Heading up on a T: left and right open, up is wall.
    const std::array<int, 4> tee{kGhostOpen, kGhostOpen, kGhostWall, kGhostOpen};
    for (int r : {0, 1, 2, 3}) {
        Arrival wander(kUp, tee);
        wander.ghosts.setIntelligence(1);
        ScriptedRandom random{r};
        EXPECT_EQ(wander.decide(random), r % 2 == 0 ? kLeft : kRight);
    }
    struct Case {
        bool frightened;
        int expected;
    };
    for (const Case c : {Case{false, kRight}, Case{true, kLeft}}) {
        Arrival pursue(kUp, tee);
        pursue.ghosts.setTarget(kCol + 3, kRow - 3);  // right and above: only right leads there
        if (c.frightened) pursue.ghosts.setFrightened(1);
        ScriptedRandom random{0};
        EXPECT_EQ(pursue.decide(random), c.expected) << "frightened " << c.frightened;
        EXPECT_EQ(random.draws(), 0u);
    }
    // Both ways or neither lead to the target: a draw.
    Arrival neither(kUp, tee);
    neither.ghosts.setTarget(kCol, kRow - 3);
    ScriptedRandom odd{1};
    EXPECT_EQ(neither.decide(odd), kRight);
    EXPECT_EQ(odd.draws(), 1u);
}

TEST(Pursuit, CorridorsDeadEndsAndWallsNeedNoDraw) {
    struct Case {
        const char* what;
        int heading;
        std::array<int, 4> neighbours;
        int expected;
    };
    const Case cases[] = {
        {"corridor: only ahead", kLeft, {kGhostOpen, kGhostOpen, kGhostWall, kGhostWall}, kLeft},
        {"bend", kLeft, {kGhostWall, kGhostOpen, kGhostOpen, kGhostWall}, kUp},
        {"dead end turns back", kLeft, {kGhostWall, kGhostOpen, kGhostWall, kGhostWall}, kRight},
        {"walled in stands", kLeft, {kGhostWall, kGhostWall, kGhostWall, kGhostWall}, kNone},
        {"door without passage is wall", kDown, {kGhostWall, kGhostWall, kGhostOpen, kGhostDoor}, kUp},
    };
    for (const Case& c : cases) {
        Arrival arrival(c.heading, c.neighbours, c.heading + 10);  // no door passage
        ScriptedRandom random{0};
        EXPECT_EQ(arrival.decide(random), c.expected) << c.what;
        EXPECT_EQ(random.draws(), 0u) << c.what;
        EXPECT_EQ(arrival.ghosts.ghost(0).decisionCount, 0) << c.what << ": the decision still counts";
        EXPECT_EQ(arrival.ghosts.ghost(0).tileX, kCol) << c.what << ": arrived on the tile";
        EXPECT_EQ(arrival.ghosts.ghost(0).stepX, 0);
    }
}

TEST(Pursuit, DoorPassageOpensOnlyTheFirstDoorInTheHeadingsOrder) {
    // Heading up with doors up and left; up comes first for that heading.
    Arrival arrival(kUp, {kGhostDoor, kGhostWall, kGhostDoor, kGhostOpen});
    ScriptedRandom random{0};
    EXPECT_EQ(arrival.ghosts.ghost(0).mayPassDoor, 1);
    EXPECT_EQ(arrival.decide(random), kUp);
    EXPECT_EQ(arrival.ghosts.ghost(0).mayPassDoor, 0);

    // Heading left with the only door behind and nothing else open: back through it.
    Arrival back(kLeft, {kGhostWall, kGhostDoor, kGhostWall, kGhostWall});
    EXPECT_EQ(back.decide(random), kRight);
    EXPECT_EQ(back.ghosts.ghost(0).mayPassDoor, 0);

    // With another way open the door behind is not taken, and the passage is spent.
    Arrival aside(kLeft, {kGhostWall, kGhostDoor, kGhostOpen, kGhostWall});
    EXPECT_EQ(aside.decide(random), kUp);
    EXPECT_EQ(aside.ghosts.ghost(0).mayPassDoor, 0);

    // No door in sight: the passage is kept.
    Arrival none(kLeft, {kGhostOpen, kGhostWall, kGhostWall, kGhostWall});
    EXPECT_EQ(none.decide(random), kLeft);
    EXPECT_EQ(none.ghosts.ghost(0).mayPassDoor, 1);
}

TEST(Pursuit, IntelligenceSetsWhichDecisionsPursue) {
    // Heading left in a corridor with the target behind: a pursuit decision
    // there looks no different, so count decisions by decisionCount instead.
    for (int intelligence = 1; intelligence <= 4; ++intelligence) {
        Arrival arrival(kLeft, kCrossing);
        arrival.ghosts.setIntelligence(intelligence);
        arrival.ghosts.setTarget(kCol, kRow);  // on its tile: pursuit goes down without a draw
        const int every = 5 - intelligence;
        for (int decision = 1; decision <= 8; ++decision) {
            Ghost& g = arrival.ghosts.ghost(0);
            g.tileX = kCol + 1;
            g.tileY = kRow;
            g.direction = kLeft;
            g.stepX = -10;
            g.stepY = 0;
            ScriptedRandom random{0};
            arrival.decide(random);
            const bool pursued = random.draws() == 0;
            EXPECT_EQ(pursued, decision % every == 0) << "intelligence " << intelligence << ", decision " << decision;
        }
    }
}

}  // namespace
}  // namespace knuspolin
