#pragma once

// What a player heard of each cue: the cue log of a run held against the
// recording of the same run. One cue sounds at a time, so a cue may be heard
// from the moment it was asked for until the next cue was asked for, or until
// its recording ends, whichever comes first; it must start at once and sound
// for all of that.
#include "platform/sound_player.h"
#include "sound_server.h"

#include <mutex>
#include <string>
#include <vector>

namespace knuspolin::testing {

struct LoggedCue {
    int cueId;
    SteadyTime at;
};

// Notes the moment of every cue asked for, from any thread, and passes it on.
class CueLog final : public SoundPlayer {
public:
    explicit CueLog(SoundPlayer& player) : player_(player) {}
    void play(int cueId) override;
    std::vector<LoggedCue> entries() const;

private:
    SoundPlayer& player_;
    mutable std::mutex mutex_;
    std::vector<LoggedCue> entries_;
};

struct HeardCue {
    int cueId = -1;
    double loggedS = 0;   // when it was asked for, since the recording began
    double lengthS = 0;   // of its recording
    double allowedS = 0;  // its length, or the time until the next cue if that is shorter
    bool found = false;   // heard at all
    double startDelayMs = 0;
    double heardS = 0;  // from its start, for as long as the sink played it unbroken
    // What broke it off: the sink's loudness over the cue's there, and how alike the two were.
    double breakLoudness = 1;
    double breakCorrelation = 1;
};

// How far a cue may start after it was asked for, and how much less than
// allowed it may be heard (the next cue, which cuts it off, starts as late).
inline constexpr double kStartToleranceMs = 30;
// A cue replaced sooner than this cannot be told apart from the next one.
inline constexpr double kShortestCheckedS = 0.01;
// The sink may play a cue this much louder or softer (in power) and still be heard as it.
inline constexpr double kLoudnessRange = 4;

// A cue's recording as the sink plays it: mono at the recording's rate,
// from -1 to 1.
std::vector<float> cueAsPlayed(int cueId);

// Every cue of the log up to end, as the recording has it.
std::vector<HeardCue> hearCues(const Recording& recording, const std::vector<LoggedCue>& log, SteadyTime end);
// The failures of the rules above, one line each; empty when every cue was heard as allowed.
std::vector<std::string> faults(const std::vector<HeardCue>& cues);
// A table of the cues, for the test's output.
std::string table(const std::vector<HeardCue>& cues);

}  // namespace knuspolin::testing
