/*
 * Builds a complete WAVE file in memory from a cue's format fields and its samples. The sample
 * count is checked first, then the chunks are appended in file order through one ByteWriter, and
 * last the total is compared with the length the catalogue gives. Either mismatch throws, so a
 * caller never gets a file that disagrees with its cue.
 */
#include "tools/cue_gen/wave_file.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace knuspolin::cuegen {
namespace {

class ByteWriter {
public:
    void tag(std::string_view fourCc) { bytes_.insert(bytes_.end(), fourCc.begin(), fourCc.end()); }
    // Low byte first, whatever the byte order of the host: 258 becomes 2, 1.
    void u16(int value) {
        for (int shift = 0; shift < 16; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
        }
    }
    void u32(int value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
        }
    }
    void append(const std::vector<std::uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void pad() { bytes_.push_back(0); }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

constexpr int kBitsPerSample = 8;
constexpr int kPcmFormat = 1;

}  // namespace

std::vector<std::uint8_t> waveFile(const CueInfo& cue, const std::vector<std::uint8_t>& data) {
    if (static_cast<int>(data.size()) != cue.dataBytes) {
        throw std::invalid_argument("cue " + std::to_string(cue.id) + ": wrong data length");
    }
    const int blockAlign = cue.channels * kBitsPerSample / 8;
    ByteWriter out;
    out.tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes.
    out.u32(cue.fileBytes - 8);
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(16);
    out.u16(kPcmFormat);
    out.u16(cue.channels);
    out.u32(cue.sampleRateHz);
    out.u32(cue.sampleRateHz * blockAlign);
    out.u16(blockAlign);
    out.u16(kBitsPerSample);
    if (cue.hasFactChunk) {
        out.tag("fact");
        out.u32(4);
        out.u32(cue.dataBytes / blockAlign);  // samples per channel
    }
    out.tag("data");
    out.u32(cue.dataBytes);
    out.append(data);
    // The pad byte is not counted in the data size written above.
    if (cue.dataBytes % 2 != 0) {
        out.pad();
    }
    std::vector<std::uint8_t> file = out.take();
    // Without a fact chunk the headers take 44 bytes, with one 56: 1001 data bytes and no fact
    // chunk give 44 + 1001 + 1 = 1046.
    if (static_cast<int>(file.size()) != cue.fileBytes) {
        throw std::logic_error("cue " + std::to_string(cue.id) + ": wrong file length");
    }
    return file;
}

}  // namespace knuspolin::cuegen
