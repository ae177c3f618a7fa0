#pragma once

#include "platform/random.h"

#include <initializer_list>
#include <vector>

namespace knuspolin::testing {

// Returns the given values in turn and counts the draws; after the last value
// it repeats it.
class ScriptedRandom final : public Random {
public:
    ScriptedRandom(std::initializer_list<int> values = {0}) : values_(values) {}
    int next() override {
        const int value = values_[draws_ < values_.size() ? draws_ : values_.size() - 1];
        ++draws_;
        return value;
    }
    std::size_t draws() const { return draws_; }

private:
    std::vector<int> values_;
    std::size_t draws_ = 0;
};

}  // namespace knuspolin::testing
