#pragma once

#include <array>
#include <string>

// The eleven sound cues, by resource id. All are 8-bit PCM RIFF WAVE files; the generator in
// tools/ writes them at build time and the build embeds them as ":/sounds/<id>.wav".
namespace knuspolin {

struct CueInfo {
    int id;
    int channels;
    int sampleRateHz;
    int dataBytes;      // length of the "data" chunk, without its pad byte
    int fileBytes;      // the whole file: header chunks, data and the pad byte of an odd length
    bool hasFactChunk;  // a 4-byte "fact" chunk (sample count) between "fmt " and "data"
    int reversedOfId;   // the cue whose samples this one holds in reverse order; -1 for none
};

inline constexpr int kAttentionCueId = 266;
inline constexpr int kSmallPillCueId = 268;
inline constexpr int kClickCueId = 270;
inline constexpr int kMenuSelectCueId = 271;
inline constexpr int kLargePillCueId = 301;
inline constexpr int kCaughtCueId = 312;
inline constexpr int kLifeLostCueId = 319;
inline constexpr int kLifeGainedCueId = 320;
inline constexpr int kGameOverCueId = 322;
inline constexpr int kGhostEatenCueId = 323;
inline constexpr int kFinaleCueId = 339;

// "RIFF" size "WAVE", "fmt " 16 + 8 bytes, "data" header 8 bytes.
inline constexpr int kWaveHeaderBytes = 44;
inline constexpr int kFactChunkBytes = 12;

inline constexpr std::array<CueInfo, 11> kCues = {{
    {266, 1, 22255, 7699, 7744, false, -1},
    {268, 1, 22050, 311, 356, false, -1},
    {270, 1, 22050, 2352, 2396, false, -1},
    {271, 1, 22255, 985, 1042, true, -1},
    {301, 1, 22050, 8080, 8124, false, -1},
    {312, 1, 15050, 24394, 24438, false, -1},
    {319, 1, 22255, 30491, 30536, false, -1},
    {320, 1, 22255, 30491, 30536, false, 319},
    {322, 1, 12050, 41771, 41816, false, -1},
    {323, 1, 30000, 18619, 18664, false, -1},
    {339, 2, 32000, 559076, 559120, false, -1},
}};

// RIFF chunks are word aligned, so a chunk of odd length is followed by one pad byte.
constexpr int waveFileBytes(const CueInfo& cue) {
    return kWaveHeaderBytes + (cue.hasFactChunk ? kFactChunkBytes : 0) + cue.dataBytes + cue.dataBytes % 2;
}

constexpr bool fileSizesAgree() {
    for (const CueInfo& cue : kCues) {
        if (waveFileBytes(cue) != cue.fileBytes) {
            return false;
        }
    }
    return true;
}
static_assert(fileSizesAgree(), "every cue's file size follows from its data size");

constexpr const CueInfo* findCue(int id) {
    for (const CueInfo& cue : kCues) {
        if (cue.id == id) {
            return &cue;
        }
    }
    return nullptr;
}

// The Qt resource path of a cue, ":/sounds/268.wav".
inline std::string cuePath(int id) { return ":/sounds/" + std::to_string(id) + ".wav"; }

}  // namespace knuspolin
