#pragma once

#include "platform/sound_player.h"

#include <mutex>
#include <vector>

namespace knuspolin::testing {

// Remembers every cue started, from any thread.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    void play(int cueId) override {
        std::scoped_lock lock(mutex_);
        cues_.push_back(cueId);
    }
    std::vector<int> cues() const {
        std::scoped_lock lock(mutex_);
        return cues_;
    }
    void clear() {
        std::scoped_lock lock(mutex_);
        cues_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> cues_;
};

}  // namespace knuspolin::testing
