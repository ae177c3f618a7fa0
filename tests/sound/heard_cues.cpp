#include "heard_cues.h"

#include "app/pulse_sound_player.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace knuspolin::testing {
namespace {

constexpr int kRate = Recording::kRateHz;
constexpr int kBlock = kRate / 100;                 // 10 ms: the steps in which a cue is followed
constexpr int kStartSearchBefore = kRate / 50;      // 20 ms before the log time...
constexpr int kStartSearchAfter = kRate / 2;        // ...to 500 ms after it, so a late start shows how late
constexpr int kStartTemplate = kRate / 10;          // the first 100 ms of a cue find its start
constexpr double kSameSound = 0.7;                  // correlation of a block that sounds as the cue does
constexpr double kQuietBlock = 1e-4;                // mean square of a block with nothing to hear
constexpr double kLoudnessRange = 4;                // the sink may play a block this much louder or softer

double seconds(SteadyTime::duration d) { return std::chrono::duration<double>(d).count(); }

// A cue's recording as the sink plays it: both channels of a stereo cue
// mixed, brought to the recording's rate by linear interpolation.
std::vector<float> cueAsPlayed(int cueId) {
    const CueWave wave = readCueWave(cueId);
    if (wave.samples.isEmpty()) return {};
    const int channels = wave.channels;
    const int rateHz = wave.rateHz;
    std::vector<float> source(static_cast<std::size_t>(wave.samples.size() / channels));
    for (std::size_t i = 0; i < source.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += (static_cast<std::uint8_t>(wave.samples[static_cast<qsizetype>(i) * channels + c]) - 128) / 128.0F;
        }
        source[i] = sum / static_cast<float>(channels);
    }
    const auto length = static_cast<std::size_t>(static_cast<double>(source.size()) * kRate / rateHz);
    std::vector<float> played(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) * rateHz / kRate;
        const auto left = static_cast<std::size_t>(x);
        const double part = x - static_cast<double>(left);
        const float a = source[std::min(left, source.size() - 1)];
        const float b = source[std::min(left + 1, source.size() - 1)];
        played[i] = static_cast<float>(a + (b - a) * part);
    }
    return played;
}

struct Match {
    double correlation = 0;
    double loudness = 0;  // recorded over expected mean square
};

// How well the recording from position at sounds like the cue from offset.
Match compare(const std::vector<std::int16_t>& recorded, std::int64_t at, const std::vector<float>& cue,
              std::size_t offset, std::size_t count) {
    double cross = 0;
    double heard = 0;
    double expected = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t r = at + static_cast<std::int64_t>(i);
        const double x = r >= 0 && r < static_cast<std::int64_t>(recorded.size())
                             ? recorded[static_cast<std::size_t>(r)] / 32768.0
                             : 0.0;
        const double y = cue[offset + i];
        cross += x * y;
        heard += x * x;
        expected += y * y;
    }
    if (heard <= 0 || expected <= 0) return {};
    return {cross / std::sqrt(heard * expected), heard / expected};
}

// Where in the recording the cue begins: the best match of its first
// moments near the moment it was asked for, and before the next cue was
// asked for (which would have replaced it).
std::optional<std::int64_t> findStart(const std::vector<std::int16_t>& recorded, std::int64_t logged,
                                      std::int64_t latest, const std::vector<float>& cue, std::size_t allowed) {
    const std::size_t count = std::min({static_cast<std::size_t>(kStartTemplate), allowed, cue.size()});
    constexpr int kCoarse = 8;
    std::int64_t best = 0;
    double bestCorrelation = -1;
    for (std::int64_t at = logged - kStartSearchBefore; at <= latest; at += kCoarse) {
        const double c = compare(recorded, at, cue, 0, count).correlation;
        if (c > bestCorrelation) std::tie(best, bestCorrelation) = std::pair(at, c);
    }
    for (std::int64_t at = best - kCoarse; at <= best + kCoarse; ++at) {
        const double c = compare(recorded, at, cue, 0, count).correlation;
        if (c > bestCorrelation) std::tie(best, bestCorrelation) = std::pair(at, c);
    }
    if (bestCorrelation < kSameSound) return std::nullopt;
    return best;
}

// From its start, how long the recording follows the cue block by block;
// blocks in which the cue itself is quiet neither break nor prove it. Each
// block may sit a little off the start found: a steady tone matches itself
// a few periods early or late as well.
double heardFor(const std::vector<std::int16_t>& recorded, std::int64_t start, const std::vector<float>& cue) {
    constexpr int kSlack = kRate / 250;  // 4 ms
    std::size_t followed = 0;
    for (std::size_t offset = 0; offset < cue.size(); offset += kBlock) {
        const std::size_t count = std::min(static_cast<std::size_t>(kBlock), cue.size() - offset);
        double expected = 0;
        for (std::size_t i = 0; i < count; ++i) expected += cue[offset + i] * cue[offset + i];
        if (expected / static_cast<double>(count) >= kQuietBlock) {
            Match best;
            for (int lag = -kSlack; lag <= kSlack; lag += 2) {
                const Match m = compare(recorded, start + static_cast<std::int64_t>(offset) + lag, cue, offset, count);
                if (m.correlation > best.correlation) best = m;
            }
            const bool same = best.correlation >= kSameSound && best.loudness <= kLoudnessRange &&
                              best.loudness >= 1 / kLoudnessRange;
            if (!same) break;
        }
        followed = offset + count;
    }
    return static_cast<double>(followed) / kRate;
}

}  // namespace

void CueLog::play(int cueId) {
    {
        std::scoped_lock lock(mutex_);
        entries_.push_back({cueId, std::chrono::steady_clock::now()});
    }
    player_.play(cueId);
}

std::vector<LoggedCue> CueLog::entries() const {
    std::scoped_lock lock(mutex_);
    return entries_;
}

std::vector<HeardCue> hearCues(const Recording& recording, const std::vector<LoggedCue>& log, SteadyTime end) {
    std::vector<HeardCue> result;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::vector<float> cue = cueAsPlayed(log[i].cueId);
        HeardCue heard;
        heard.cueId = log[i].cueId;
        const std::int64_t logged = recording.sampleAt(log[i].at);
        heard.loggedS = static_cast<double>(logged) / kRate;
        heard.lengthS = static_cast<double>(cue.size()) / kRate;
        const SteadyTime next = i + 1 < log.size() ? log[i + 1].at : end;
        heard.allowedS = std::min(heard.lengthS, seconds(next - log[i].at));
        if (heard.allowedS >= kShortestCheckedS && !cue.empty() && logged >= 0) {
            const auto allowed = static_cast<std::size_t>(heard.allowedS * kRate);
            const std::int64_t latest =
                logged + std::min<std::int64_t>(kStartSearchAfter, std::llround(seconds(next - log[i].at) * kRate));
            if (const auto start = findStart(recording.samples, logged, latest, cue, allowed)) {
                heard.found = true;
                heard.startDelayMs = static_cast<double>(*start - logged) * 1000.0 / kRate;
                heard.heardS = heardFor(recording.samples, *start, cue);
            }
        }
        result.push_back(heard);
    }
    return result;
}

std::vector<std::string> faults(const std::vector<HeardCue>& cues) {
    std::vector<std::string> result;
    char line[200];
    for (const HeardCue& cue : cues) {
        if (cue.allowedS < kShortestCheckedS) continue;
        if (!cue.found) {
            std::snprintf(line, sizeof line, "cue %d at %.3f s was not heard", cue.cueId, cue.loggedS);
            result.emplace_back(line);
            continue;
        }
        if (std::abs(cue.startDelayMs) > kStartToleranceMs) {
            std::snprintf(line, sizeof line, "cue %d at %.3f s started %.0f ms after it was asked for", cue.cueId,
                          cue.loggedS, cue.startDelayMs);
            result.emplace_back(line);
        }
        if (cue.heardS < cue.allowedS - kStartToleranceMs / 1000) {
            std::snprintf(line, sizeof line, "cue %d at %.3f s was heard for %.2f s of the %.2f s it may sound",
                          cue.cueId, cue.loggedS, cue.heardS, cue.allowedS);
            result.emplace_back(line);
        }
    }
    return result;
}

std::string table(const std::vector<HeardCue>& cues) {
    std::string text = "  cue   asked at   its length   allowed   heard   start delay\n";
    char line[200];
    for (const HeardCue& cue : cues) {
        if (cue.found) {
            std::snprintf(line, sizeof line, "  %3d   %7.3f s   %7.3f s   %6.3f s   %5.3f s   %+5.0f ms\n", cue.cueId,
                          cue.loggedS, cue.lengthS, cue.allowedS, cue.heardS, cue.startDelayMs);
        } else {
            std::snprintf(line, sizeof line, "  %3d   %7.3f s   %7.3f s   %6.3f s   %s\n", cue.cueId, cue.loggedS,
                          cue.lengthS, cue.allowedS, cue.allowedS < kShortestCheckedS ? "(cut at once)" : "not heard");
        }
        text += line;
    }
    return text;
}

}  // namespace knuspolin::testing
