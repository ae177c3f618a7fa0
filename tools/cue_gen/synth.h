#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// A few building blocks for the cues: oscillators with a running phase, envelopes and a seeded
// noise source. Everything works on float samples in -1..1 and is fully deterministic.
namespace knuspolin::cuegen {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A phase accumulator, so that a sweeping frequency gives a continuous wave.
class Phase {
public:
    // Advances by one sample of frequency hz and returns the phase before the step, in radians.
    double step(double hz, double rateHz) {
        const double before = phase_;
        phase_ = std::fmod(phase_ + kTwoPi * hz / rateHz, kTwoPi);
        return before;
    }

private:
    double phase_ = 0.0;
};

// A square-like wave with soft corners: brighter than a sine, without the harsh aliasing of a
// hard square at these low sample rates.
inline double softSquare(double phase, double hardness) {
    return std::tanh(hardness * std::sin(phase)) / std::tanh(hardness);
}

// Sum of the first harmonics with amplitude 1/k^tilt: tilt 1 is a band-limited sawtooth.
inline double harmonics(double phase, int count, double tilt) {
    double sum = 0.0;
    double norm = 0.0;
    for (int k = 1; k <= count; ++k) {
        const double amp = 1.0 / std::pow(static_cast<double>(k), tilt);
        sum += amp * std::sin(k * phase);
        norm += amp;
    }
    return sum / norm;
}

// Linear attack, then exponential decay with time constant tauS.
inline double pluck(double t, double attackS, double tauS) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attackS) {
        return t / attackS;
    }
    return std::exp(-(t - attackS) / tauS);
}

// Attack, hold at 1, release: a note of length lengthS that starts at t = 0.
inline double gate(double t, double lengthS, double attackS, double releaseS) {
    if (t < 0.0 || t > lengthS) {
        return 0.0;
    }
    double level = 1.0;
    if (t < attackS) {
        level = t / attackS;
    }
    if (t > lengthS - releaseS) {
        level = std::min(level, (lengthS - t) / releaseS);
    }
    return level;
}

// Exponential glide from fromHz to toHz as x goes from 0 to 1.
inline double glide(double fromHz, double toHz, double x) { return fromHz * std::pow(toHz / fromHz, x); }

inline double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A linear congruential generator with a fixed seed: the same noise on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525U + 1013904223U;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1U << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// Scales the samples so that their RMS, over the whole recording, is rmsDb below full scale.
inline void setRms(std::vector<double>& samples, double rmsDb) {
    double sumOfSquares = 0.0;
    for (double s : samples) {
        sumOfSquares += s * s;
    }
    if (sumOfSquares > 0.0) {
        const double rms = std::sqrt(sumOfSquares / static_cast<double>(samples.size()));
        const double gain = std::pow(10.0, rmsDb / 20.0) / rms;
        for (double& s : samples) {
            s *= gain;
        }
    }
}

// Fades the first and last samples so that a cue starts and stops without a click.
inline void softenEnds(std::vector<double>& samples, int fadeSamples) {
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < fadeSamples && i < n; ++i) {
        const double w = static_cast<double>(i) / fadeSamples;
        samples[i] *= w;
        samples[n - 1 - i] *= w;
    }
}

}  // namespace knuspolin::cuegen
