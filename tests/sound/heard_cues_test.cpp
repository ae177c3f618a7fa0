// The check of what a player heard, on recordings made up from the cues
// themselves: it must pass a cue that sounds whole or until the next one,
// and name one that starts late, stops early or never sounds.
#include "heard_cues.h"
#include "media/cue_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace knuspolin::testing {
namespace {

constexpr int kRate = Recording::kRateHz;

// A cue as the sink played it: asked for at askedS, heard delayS later, for
// soundsS (or whole when longer), cut off there by silence or the next cue.
struct Played {
    int cueId;
    double askedS;
    double delayS;
    double soundsS;
};

struct MadeUp {
    Recording recording;
    std::vector<LoggedCue> log;
    SteadyTime end;
};

MadeUp makeUp(const std::vector<Played>& cues, double totalS) {
    const SteadyTime begin = std::chrono::steady_clock::now();
    const auto at = [&](double s) {
        return begin + std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(s));
    };
    MadeUp result{Recording{std::vector<std::int16_t>(static_cast<std::size_t>(totalS * kRate)), {}}, {}, at(totalS)};
    std::vector<std::int16_t>& samples = result.recording.samples;
    // Each piece arrives the moment its last sample has played.
    for (std::size_t n = 480; n <= samples.size(); n += 480) {
        result.recording.pieces.push_back({at(static_cast<double>(n) / kRate), static_cast<std::int64_t>(n)});
    }
    for (const Played& cue : cues) {
        result.log.push_back({cue.cueId, at(cue.askedS)});
        const std::vector<float> sound = cueAsPlayed(cue.cueId);
        const auto from = static_cast<std::size_t>((cue.askedS + cue.delayS) * kRate);
        const std::size_t count = std::min(sound.size(), static_cast<std::size_t>(cue.soundsS * kRate));
        for (std::size_t i = 0; i < count && from + i < samples.size(); ++i) {
            samples[from + i] = static_cast<std::int16_t>(sound[i] * 32767);
        }
        // Whatever sounded before stops where this one begins.
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(std::min(from + count, samples.size())), samples.end(),
                  std::int16_t{0});
    }
    return result;
}

struct Case {
    const char* what;
    std::vector<Played> cues;
    const char* fault;  // a part of the one fault expected; empty for none
};

TEST(HeardCues, PassWholeAndCutOffCuesAndNameLateShortAndMissingOnes) {
    constexpr double kWhole = 100;
    const Case cases[] = {
        {"whole and on time", {{kAttentionCueId, 0.1, 0.012, kWhole}}, ""},
        {"cut off by the next cue", {{kCaughtCueId, 0.1, 0.015, 0.5}, {kLifeLostCueId, 0.6, 0.015, kWhole}}, ""},
        {"the same cue again soon after", {{kClickCueId, 0.1, 0.01, kWhole}, {kClickCueId, 0.4, 0.01, kWhole}}, ""},
        {"a tune that repeats its first notes", {{kFinaleCueId, 0.1, 0.01, 1.0}, {kClickCueId, 1.1, 0.01, kWhole}}, ""},
        {"rising out of silence", {{kLifeGainedCueId, 0.1, 0.01, kWhole}}, ""},
        {"the pill's short blip", {{kSmallPillCueId, 0.1, 0.01, kWhole}}, ""},
        {"starved in the middle", {{kCaughtCueId, 0.1, 0.01, 0.6}}, "was heard for 0.6"},
        {"late", {{kClickCueId, 0.1, 0.08, kWhole}}, "started 80 ms after"},
        {"never heard", {{kGhostEatenCueId, 0.1, 0.01, 0}}, "was not heard"},
    };
    for (const Case& c : cases) {
        const MadeUp run = makeUp(c.cues, 3.0);
        const std::vector<HeardCue> heard = hearCues(run.recording, run.log, run.end);
        const std::vector<std::string> found = faults(heard);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(found.empty()) << c.what << ": " << found.front() << "\n" << table(heard);
        } else {
            ASSERT_EQ(found.size(), 1u) << c.what << "\n" << table(heard);
            EXPECT_NE(found.front().find(c.fault), std::string::npos) << c.what << ": " << found.front();
        }
    }
}

}  // namespace
}  // namespace knuspolin::testing
