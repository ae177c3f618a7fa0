#include "tools/cue_gen/cue_designs.h"

#include "tools/cue_gen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace knuspolin::cuegen {
namespace {

struct Track {
    double rateHz;
    std::vector<double> samples;

    double time(int i) const { return i / rateHz; }
    int size() const { return static_cast<int>(samples.size()); }
};

Track makeTrack(const CueInfo& cue) {
    return Track{static_cast<double>(cue.sampleRateHz),
                 std::vector<double>(static_cast<std::size_t>(cue.dataBytes / cue.channels), 0.0)};
}

// How loud each cue is: the RMS of the whole recording, in dB below full scale. The cues heard
// all the time sit low (the pill blip on every pill, the tick on every menu item the pointer
// crosses), the interface's click and chime in between, the events of play clearly above them,
// and the finale's fanfare as loud as the loudest event. 320 is 319 backwards, so as loud.
struct CueLevel {
    int id;
    double rmsDb;
};

constexpr std::array<CueLevel, 10> kCueLevels = {{
    {kSmallPillCueId, -22.0},
    {kMenuSelectCueId, -26.0},
    {kClickCueId, -20.0},
    {kAttentionCueId, -17.0},
    {kLargePillCueId, -15.0},
    {kCaughtCueId, -15.0},
    {kLifeLostCueId, -15.0},
    {kGameOverCueId, -15.0},
    {kGhostEatenCueId, -15.0},
    {kFinaleCueId, -15.0},
}};

double levelDb(int id) {
    for (const CueLevel& level : kCueLevels) {
        if (level.id == id) {
            return level.rmsDb;
        }
    }
    throw std::invalid_argument("no level for cue " + std::to_string(id));
}

// Brings the cue to its level; a level its peaks cannot reach without clipping is a design
// fault, so it stops the build instead of distorting the cue.
void setLevel(std::vector<double>& samples, int id) {
    setRms(samples, levelDb(id));
    for (double s : samples) {
        if (std::abs(s) > 1.0) {
            throw std::logic_error("cue " + std::to_string(id) + " clips at its level");
        }
    }
}

// Attention: a bright two-note chime rising a fifth, like a doorbell asking for a look.
void attention(Track& track) {
    struct Strike {
        double startS;
        double hz;
    };
    constexpr std::array<Strike, 2> strikes = {{{0.0, 880.0}, {0.105, 1318.5}}};
    for (const Strike& strike : strikes) {
        Phase phase;
        Phase partial;
        for (int i = 0; i < track.size(); ++i) {
            const double t = track.time(i) - strike.startS;
            if (t < 0.0) {
                phase.step(strike.hz, track.rateHz);
                partial.step(strike.hz * 2.76, track.rateHz);
                continue;
            }
            const double body = std::sin(phase.step(strike.hz, track.rateHz));
            const double ring = std::sin(partial.step(strike.hz * 2.76, track.rateHz));
            track.samples[i] += (body * pluck(t, 0.002, 0.11) + 0.3 * ring * pluck(t, 0.001, 0.03));
        }
    }
    softenEnds(track.samples, 40);
}

// Small pill: a tiny falling blip, short enough to repeat on every pill without blurring.
void smallPill(Track& track) {
    Phase phase;
    const double lengthS = track.size() / track.rateHz;
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        const double hz = glide(1500.0, 850.0, t / lengthS);
        track.samples[i] = softSquare(phase.step(hz, track.rateHz), 2.5) * gate(t, lengthS, 0.0008, 0.005);
    }
}

// Click: a wooden tock, a pitched knock over a very short burst of noise.
void click(Track& track) {
    Phase knock;
    Phase body;
    Noise noise(270);
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        const double knockHz = glide(1900.0, 1100.0, std::min(1.0, t / 0.02));
        track.samples[i] = std::sin(knock.step(knockHz, track.rateHz)) * pluck(t, 0.0005, 0.012) +
                           0.5 * std::sin(body.step(520.0, track.rateHz)) * pluck(t, 0.001, 0.022) +
                           0.35 * noise.next() * pluck(t, 0.0002, 0.0015);
    }
    softenEnds(track.samples, 20);
}

// Menu highlight: a soft, high tick.
void menuSelect(Track& track) {
    Phase high;
    Phase low;
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        track.samples[i] = std::sin(high.step(2600.0, track.rateHz)) * pluck(t, 0.0008, 0.006) +
                           0.6 * std::sin(low.step(1300.0, track.rateHz)) * pluck(t, 0.001, 0.01);
    }
    softenEnds(track.samples, 20);
}

// Large pill: a power-up, a warbling square wave sweeping up two octaves.
void largePill(Track& track) {
    Phase phase;
    const double lengthS = track.size() / track.rateHz;
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        const double x = t / lengthS;
        // Four little steps up inside the sweep make it sound like a quick arpeggio.
        const double stepped = (std::floor(x * 8.0) + 0.6 * std::fmod(x * 8.0, 1.0)) / 8.0;
        const double hz = glide(300.0, 1250.0, stepped) * (1.0 + 0.03 * std::sin(kTwoPi * 28.0 * t));
        track.samples[i] = softSquare(phase.step(hz, track.rateHz), 2.0) * gate(t, lengthS, 0.004, 0.08) *
                           (0.8 + 0.2 * std::sin(kTwoPi * 14.0 * t));
    }
}

// Caught: the classic falling tone, a chain of down-swoops that drop lower and lower, ending in
// two dull pops.
void caught(Track& track) {
    Phase phase;
    constexpr double swoopS = 0.16;
    constexpr double fallEndS = 1.36;
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        double value = 0.0;
        if (t < fallEndS) {
            const double inSwoop = std::fmod(t, swoopS) / swoopS;
            const double baseHz = glide(820.0, 140.0, t / fallEndS);
            const double hz = baseHz * (1.25 - 0.4 * inSwoop);
            // Each swoop swells and dips smoothly, so that the joins do not click.
            const double level = gate(t, fallEndS, 0.005, 0.05) * (0.45 + 0.55 * std::sin(std::numbers::pi * inSwoop));
            value = softSquare(phase.step(hz, track.rateHz), 1.6) * level;
        } else {
            phase.step(100.0, track.rateHz);
        }
        for (double popS : {1.40, 1.50}) {
            const double tp = t - popS;
            if (tp >= 0.0) {
                value += 0.8 * std::sin(kTwoPi * glide(180.0, 60.0, std::min(1.0, tp / 0.06)) * tp) *
                         pluck(tp, 0.002, 0.025);
            }
        }
        track.samples[i] = value;
    }
    softenEnds(track.samples, 60);
}

// Life lost: a shimmering tone that falls and fades away. Played backwards (the life gained
// cue) it swells and rises into a bright end.
void lifeLost(Track& track) {
    Phase root;
    Phase fifth;
    const double lengthS = track.size() / track.rateHz;
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        const double x = t / lengthS;
        const double hz = glide(1400.0, 130.0, x);
        const double shimmer = 0.65 + 0.35 * std::sin(kTwoPi * glide(18.0, 7.0, x) * t);
        const double fade = std::pow(1.0 - x, 0.8);
        track.samples[i] =
            (harmonics(root.step(hz, track.rateHz), 3, 1.5) + 0.45 * std::sin(fifth.step(hz * 1.5, track.rateHz))) *
            shimmer * fade;
    }
    softenEnds(track.samples, 110);
}

// Game over: a muted trombone sighing down four notes, the last one long with a wobble.
void gameOver(Track& track) {
    struct Note {
        double startS;
        double lengthS;
        double hz;
    };
    constexpr std::array<Note, 4> notes = {
        {{0.00, 0.55, 392.00}, {0.62, 0.55, 369.99}, {1.24, 0.55, 349.23}, {1.86, 1.55, 329.63}}};
    for (const Note& note : notes) {
        Phase phase;
        const bool last = &note == &notes[3];
        for (int i = 0; i < track.size(); ++i) {
            const double t = track.time(i) - note.startS;
            if (t < 0.0 || t > note.lengthS) {
                continue;
            }
            double hz = note.hz;
            if (last) {
                // The wobble grows, and the note sags a little at its end.
                hz *= 1.0 + 0.022 * std::min(1.0, t / 0.4) * std::sin(kTwoPi * 5.5 * t);
                hz *= glide(1.0, 0.94, std::max(0.0, (t - 1.0) / 0.55));
            }
            // The "wah": the tone opens up after the attack and closes again towards the end.
            const double open = std::sin(std::numbers::pi * std::min(1.0, t / note.lengthS));
            const double tilt = 2.4 - 1.2 * open;
            track.samples[i] +=
                harmonics(phase.step(hz, track.rateHz), 8, tilt) * gate(t, note.lengthS, 0.03, last ? 0.5 : 0.08);
        }
    }
    softenEnds(track.samples, 40);
}

// Ghost eaten: a quick gobble of chirps climbing up, topped with a bright ting.
void ghostEaten(Track& track) {
    Phase phase;
    Phase ting;
    constexpr int chirps = 6;
    constexpr double chirpS = 0.065;
    for (int i = 0; i < track.size(); ++i) {
        const double t = track.time(i);
        double value = 0.0;
        if (t < chirps * chirpS) {
            const int n = static_cast<int>(t / chirpS);
            const double inChirp = std::fmod(t, chirpS) / chirpS;
            const double hz = glide(350.0, 1400.0, inChirp) * std::pow(1.18, n);
            value = softSquare(phase.step(hz, track.rateHz), 2.0) * gate(inChirp, 1.0, 0.05, 0.2);
        }
        const double tt = t - chirps * chirpS;
        const double tingPhase = ting.step(2093.0, track.rateHz);
        if (tt >= 0.0) {
            value += 0.8 * (std::sin(tingPhase) + 0.3 * std::sin(2.0 * tingPhase)) * pluck(tt, 0.002, 0.06);
        }
        track.samples[i] = value;
    }
    softenEnds(track.samples, 60);
}

// --- The finale: a short brass fanfare in C major, in stereo. ---

struct FanfareNote {
    double startS;
    double lengthS;
    int midi;
};

// A brassy voice: the tone brightens during the attack, scoops into pitch and, when held long,
// gets a gentle vibrato.
void addBrass(std::vector<double>& out, double rateHz, const FanfareNote& note, double level, int harmonicCount) {
    Phase phase;
    const int first = static_cast<int>(note.startS * rateHz);
    const int last = std::min(static_cast<int>((note.startS + note.lengthS) * rateHz), static_cast<int>(out.size()));
    const double hz = noteHz(note.midi);
    for (int i = first; i < last; ++i) {
        const double t = (i - first) / rateHz;
        const double scoop = 1.0 - 0.03 * std::exp(-t / 0.02);
        const double vibrato =
            note.lengthS > 0.6 ? 1.0 + 0.006 * std::min(1.0, t / 0.5) * std::sin(kTwoPi * 5.2 * t) : 1.0;
        const double tilt = 2.2 - 1.1 * std::min(1.0, t / 0.05);
        const double release = note.lengthS > 1.5 ? note.lengthS * 0.5 : 0.05;
        const double swell = 0.85 + 0.15 * std::exp(-t / 0.15);
        out[i] += level * harmonics(phase.step(hz * scoop * vibrato, rateHz), harmonicCount, tilt) *
                  gate(t, note.lengthS, 0.015, release) * swell;
    }
}

// A kettle drum: a low pitched boom with a little noise.
void addDrum(std::vector<double>& out, double rateHz, double startS, double level, Noise& noise) {
    const int first = static_cast<int>(startS * rateHz);
    const int last = std::min(first + static_cast<int>(0.6 * rateHz), static_cast<int>(out.size()));
    Phase phase;
    for (int i = first; i < last; ++i) {
        const double t = (i - first) / rateHz;
        const double hz = glide(110.0, 70.0, std::min(1.0, t / 0.15));
        out[i] += level * (std::sin(phase.step(hz, rateHz)) * pluck(t, 0.002, 0.18) +
                           0.25 * noise.next() * pluck(t, 0.001, 0.02));
    }
}

constexpr double kBeatS = 0.5;

constexpr std::array<FanfareNote, 16> kMelody = {{
    // The call: three short Gs and the long C.
    {0.000, 0.150, 67},
    {0.167, 0.150, 67},
    {0.333, 0.150, 67},
    {0.500, 0.720, 72},
    // The answer climbs to E.
    {1.250, 0.230, 67},
    {1.500, 0.230, 72},
    {1.750, 0.720, 76},
    // A run up to the high G.
    {2.500, 0.230, 74},
    {2.750, 0.230, 72},
    {3.000, 0.230, 74},
    {3.250, 0.230, 76},
    {3.500, 0.950, 79},
    // The last turn and the long top C.
    {4.500, 0.150, 76},
    {4.667, 0.150, 77},
    {4.833, 0.150, 79},
    {5.000, 3.550, 84},
}};

constexpr std::array<FanfareNote, 13> kHarmony = {{
    {0.500, 0.720, 64},
    {0.500, 0.720, 67},
    {1.250, 1.220, 64},
    {1.250, 1.220, 67},
    {2.500, 0.980, 65},
    {2.500, 0.980, 71},
    {3.500, 0.950, 64},
    {3.500, 0.950, 67},
    {4.500, 0.480, 65},
    {4.500, 0.480, 71},
    {5.000, 3.550, 64},
    {5.000, 3.550, 67},
    {5.000, 3.550, 72},
}};

constexpr std::array<FanfareNote, 6> kBass = {{
    {0.500, 0.720, 48},
    {1.250, 1.220, 48},
    {2.500, 0.980, 43},
    {3.500, 0.950, 48},
    {4.500, 0.480, 43},
    {5.000, 3.550, 36},
}};

std::vector<double> finaleMix(double rateHz, int frames, double melodyPan) {
    std::vector<double> out(static_cast<std::size_t>(frames), 0.0);
    for (const FanfareNote& note : kMelody) {
        addBrass(out, rateHz, note, melodyPan, 10);
    }
    for (const FanfareNote& note : kHarmony) {
        addBrass(out, rateHz, note, 0.45 * (1.3 - melodyPan), 7);
    }
    for (const FanfareNote& note : kBass) {
        addBrass(out, rateHz, note, 0.55, 6);
    }
    Noise noise(339);
    for (double beat : {0.5, 2.5, 3.5, 4.5, 5.0}) {
        addDrum(out, rateHz, beat, 0.7, noise);
    }
    // A drum roll under the final chord, fading away.
    for (int stroke = 0; stroke < 14; ++stroke) {
        const double t = 5.25 + stroke * kBeatS / 4.0;
        addDrum(out, rateHz, t, 0.35 * (7.0 - t) / 1.75, noise);
    }
    return out;
}

// The fanfare with the trumpet a little to the left, the horns a little to the right and a
// soft echo crossing between the channels.
std::vector<double> finale(const CueInfo& cue) {
    const double rateHz = cue.sampleRateHz;
    const int frames = cue.dataBytes / 2;
    std::vector<double> left = finaleMix(rateHz, frames, 0.8);
    std::vector<double> right = finaleMix(rateHz, frames, 0.5);
    const int echo = static_cast<int>(0.19 * rateHz);
    for (int i = frames - 1; i >= echo; --i) {
        left[i] += 0.22 * right[i - echo];
        right[i] += 0.22 * left[i - echo];
    }
    std::vector<double> interleaved(static_cast<std::size_t>(frames) * 2U);
    for (int i = 0; i < frames; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 2;
        interleaved[at] = left[i];
        interleaved[at + 1] = right[i];
    }
    // Fade the last half second so that the end of the chord is not cut.
    const int fade = static_cast<int>(0.5 * rateHz);
    for (int i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / fade;
        const std::size_t at = static_cast<std::size_t>(frames - 1 - i) * 2;
        interleaved[at] *= w;
        interleaved[at + 1] *= w;
    }
    setLevel(interleaved, cue.id);
    return interleaved;
}

std::vector<double> monoCue(const CueInfo& cue) {
    Track track = makeTrack(cue);
    switch (cue.id) {
        case kAttentionCueId: attention(track); break;
        case kSmallPillCueId: smallPill(track); break;
        case kClickCueId: click(track); break;
        case kMenuSelectCueId: menuSelect(track); break;
        case kLargePillCueId: largePill(track); break;
        case kCaughtCueId: caught(track); break;
        case kLifeLostCueId: lifeLost(track); break;
        case kGameOverCueId: gameOver(track); break;
        case kGhostEatenCueId: ghostEaten(track); break;
        default: throw std::invalid_argument("no design for cue " + std::to_string(cue.id));
    }
    setLevel(track.samples, cue.id);
    return track.samples;
}

// Unsigned 8-bit PCM: 128 is silence.
std::vector<std::uint8_t> toPcm8(const std::vector<double>& samples) {
    std::vector<std::uint8_t> bytes(samples.size());
    std::transform(samples.begin(), samples.end(), bytes.begin(), [](double s) {
        const double level = std::round(128.0 + 127.0 * std::clamp(s, -1.0, 1.0));
        return static_cast<std::uint8_t>(level);
    });
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> cueData(const CueInfo& cue) {
    if (cue.reversedOfId != -1) {
        // The forward cue is an ordinary mono one, so it is rendered directly.
        std::vector<std::uint8_t> data = toPcm8(monoCue(*findCue(cue.reversedOfId)));
        std::reverse(data.begin(), data.end());
        return data;
    }
    return toPcm8(cue.channels == 2 ? finale(cue) : monoCue(cue));
}

}  // namespace knuspolin::cuegen
