// A ghost is left out of play only while it is being eaten: a draw-only
// ghost tick (a repaint, the frames of a sequence) marks none.
#include "tools/sim/simulator.h"

#include <gtest/gtest.h>

#include <string>

namespace knuspolin {
namespace {

// A game in which, at frame 665, two frightened ghosts share the tile where
// the figure eats one of them; the other overlaps the figure in the frames
// of that sequence.
constexpr const char* kKeys =
    "0:left,95:down,115:left,160:up,167:right,196:up,209:up,214:down,223:down,236:right,251:up,268:left,278:up,"
    "289:left,307:left,312:right,329:down,348:up,358:up,386:down,410:up,417:left,440:down,463:right,489:up,494:down,"
    "508:left,527:right,548:down,570:up,579:down,600:up,627:left,656:down,664:down,693:down,705:down,726:left,"
    "746:down,752:down,761:right,766:down,783:up,809:left,817:down,833:right,852:down,873:up";

TEST(SimVanishingGhost, NoGhostStaysHiddenAfterTheSequenceOfAnotherOneEnds) {
    sim::SimOptions options;
    options.level = 1;
    options.intelligence = 4;
    options.seed = 276;
    std::string error;
    ASSERT_TRUE(sim::parseKeySchedule(kKeys, options.keys, error)) << error;
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.setUp(error)) << error;
    int ghostsEaten = 0;
    for (int frame = 0; frame < 900; ++frame) {
        const sim::FrameRecord record = simulator.runFrame(frame);
        for (const std::string& event : record.events) ghostsEaten += event == "contact -1" ? 1 : 0;
        // Every sequence has sent its ghost home by the end of the frame.
        ASSERT_EQ(simulator.game().ghosts.eatenGhost, -1) << "frame " << frame;
    }
    EXPECT_GE(ghostsEaten, 1);
}

}  // namespace
}  // namespace knuspolin
