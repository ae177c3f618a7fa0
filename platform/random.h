#pragma once

#include <cstdint>

namespace knuspolin {

// The classic C runtime generator, one object per thread, so that runs are
// reproducible: seed(s) sets the state to s; each draw advances the state by
// state * 214013 + 2531011 (unsigned 32-bit) and returns bits 16..30, a value
// from 0 to 32767.
class Random {
public:
    static constexpr int kMax = 32767;

    explicit Random(std::uint32_t seed = 1) : state_(seed) {}
    virtual ~Random() = default;

    void seed(std::uint32_t seed) { state_ = seed; }
    virtual int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_;
};

}  // namespace knuspolin
