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
constexpr int kBlock = kRate / 100;                // 10 ms: the steps in which a cue is followed
constexpr int kStartSearchBefore = kRate / 50;     // 20 ms before the log time...
constexpr int kStartSearchAfter = kRate * 3 / 10;  // ...to 300 ms after it, so a late start shows how late
constexpr int kStartTemplate = kRate / 10;         // the first 100 ms of a cue find its start
constexpr double kSameSound = 0.7;                 // correlation of a block that sounds as the cue does
constexpr double kQuietBlock = 1e-4;               // mean square of a block with nothing to hear

double seconds(SteadyTime::duration d) { return std::chrono::duration<double>(d).count(); }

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

bool soundsAsTheCue(const Match& m) {
    return m.correlation >= kSameSound && m.loudness <= kLoudnessRange && m.loudness >= 1 / kLoudnessRange;
}

double meanSquare(const std::vector<float>& cue, std::size_t offset, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += cue[offset + i] * cue[offset + i];
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Where the cue first has something to hear (a cue may rise out of silence).
std::size_t firstSound(const std::vector<float>& cue) {
    for (std::size_t offset = 0; offset + kBlock <= cue.size(); offset += kBlock) {
        if (meanSquare(cue, offset, kBlock) >= kQuietBlock) return offset;
    }
    return 0;
}

// Where in the recording the cue begins: near the moment it was asked for,
// and before the next cue was asked for (which would have replaced it), the
// place where its first sounding moments match best, as loud as they are
// and with their very beginning sounding too: a tune that repeats itself
// matches its first notes again later on, but louder or softer; a steady
// tone matches a little early too, but with silence where it begins. (How
// alike the very beginning is is not asked: a click's first milliseconds
// may come out a little changed when the queue behind them is thrown away.)
std::optional<std::int64_t> findStart(const std::vector<std::int16_t>& recorded, std::int64_t logged,
                                      std::int64_t latest, const std::vector<float>& cue, std::size_t allowed) {
    const std::size_t sound = firstSound(cue);
    if (sound >= allowed) return std::nullopt;
    const std::size_t count = std::min({static_cast<std::size_t>(kStartTemplate), allowed - sound, cue.size() - sound});
    const std::size_t beginning = std::min(static_cast<std::size_t>(kBlock), count);
    const auto fits = [&](std::int64_t start) {
        const std::int64_t at = start + static_cast<std::int64_t>(sound);
        const Match m = compare(recorded, at, cue, sound, count);
        if (!soundsAsTheCue(m) || compare(recorded, at, cue, sound, beginning).loudness < 1 / kLoudnessRange) {
            return -1.0;
        }
        return m.correlation;
    };
    // Sample by sample: a cue rich in high notes matches only where it sits exactly.
    std::int64_t best = 0;
    double bestCorrelation = -1;
    for (std::int64_t start = logged - kStartSearchBefore; start <= latest; ++start) {
        if (const double c = fits(start); c > bestCorrelation) std::tie(best, bestCorrelation) = std::pair(start, c);
    }
    if (bestCorrelation < 0) return std::nullopt;
    return best;
}

struct Followed {
    double seconds = 0;
    Match breakingBlock;  // how the block that broke it compared; correlation 1 when none did
};

// From its start, how long the recording follows the cue block by block;
// blocks in which the cue itself is quiet neither break nor prove it. Each
// block may sit a little off the start found: a steady tone matches itself
// a few periods early or late as well.
// Followed no further than a little past the allowed part: after it the
// next cue sounds.
Followed heardFor(const std::vector<std::int16_t>& recorded, std::int64_t start, const std::vector<float>& cue,
                  std::size_t allowed) {
    constexpr int kSlack = kRate / 250;  // 4 ms
    const std::size_t end = std::min(cue.size(), allowed + kRate / 10);
    Followed result{0, {1, 1}};
    for (std::size_t offset = 0; offset < end; offset += kBlock) {
        const std::size_t count = std::min(static_cast<std::size_t>(kBlock), end - offset);
        if (meanSquare(cue, offset, count) >= kQuietBlock) {
            Match best{-2, 0};
            for (int lag = -kSlack; lag <= kSlack; ++lag) {
                const Match m = compare(recorded, start + static_cast<std::int64_t>(offset) + lag, cue, offset, count);
                if (m.correlation > best.correlation) best = m;
            }
            if (!soundsAsTheCue(best)) {
                result.breakingBlock = best;
                break;
            }
        }
        result.seconds = static_cast<double>(offset + count) / kRate;
    }
    return result;
}

}  // namespace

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
            sum += static_cast<float>(
                       static_cast<std::uint8_t>(wave.samples[static_cast<qsizetype>(i) * channels + c]) - 128) /
                   128.0F;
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
                const Followed followed = heardFor(recording.samples, *start, cue, allowed);
                heard.heardS = followed.seconds;
                heard.breakLoudness = followed.breakingBlock.loudness;
                heard.breakCorrelation = followed.breakingBlock.correlation;
            }
        }
        result.push_back(heard);
    }
    return result;
}

std::vector<std::string> faults(const std::vector<HeardCue>& cues) {
    std::vector<std::string> result;
    char line[300];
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
            std::snprintf(line, sizeof line,
                          "cue %d at %.3f s was heard for %.2f s of the %.2f s it may sound; then the sink played %s "
                          "(loudness %.2f of the cue's, likeness %.2f)",
                          cue.cueId, cue.loggedS, cue.heardS, cue.allowedS,
                          cue.breakLoudness < 1 / kLoudnessRange ? "too little or nothing" : "something else",
                          cue.breakLoudness, cue.breakCorrelation);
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
