#pragma once

#include "media/cue_catalogue.h"

#include <cstdint>
#include <vector>

namespace knuspolin::cuegen {

// A complete RIFF WAVE file for 8-bit PCM data in the cue's format: "fmt " (16 bytes), the
// "fact" chunk where the cue has one, "data", and a pad byte after odd data.
std::vector<std::uint8_t> waveFile(const CueInfo& cue, const std::vector<std::uint8_t>& data);

}  // namespace knuspolin::cuegen
