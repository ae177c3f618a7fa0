#pragma once

#include "media/cue_catalogue.h"

#include <cstdint>
#include <vector>

namespace knuspolin::cuegen {

// The "data" chunk of a cue: unsigned 8-bit samples, channels interleaved, exactly
// cue.dataBytes long.
std::vector<std::uint8_t> cueData(const CueInfo& cue);

}  // namespace knuspolin::cuegen
