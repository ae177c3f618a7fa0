#pragma once

#include "platform/sound_player.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace knuspolin::testing {

// Remembers every cue started, from any thread. onPlay, when set, runs on
// the thread that started the cue, after it has been remembered.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    void play(int cueId) override {
        {
            std::scoped_lock lock(mutex_);
            cues_.push_back(cueId);
        }
        if (onPlay) onPlay(cueId);
    }
    int count(int cueId) const {
        std::scoped_lock lock(mutex_);
        return static_cast<int>(std::count(cues_.begin(), cues_.end(), cueId));
    }
    std::function<void(int)> onPlay;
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
