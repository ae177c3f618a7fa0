// The embedded sound cues: RIFF WAVE files in exactly the formats the game was made with.
#include "media/cue_catalogue.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace knuspolin {
namespace {

struct ExpectedCue {
    int id;
    int channels;
    int rateHz;
    int dataBytes;
    int fileBytes;
};

// The cue table of the game: data bytes and the resource's whole size.
constexpr std::array<ExpectedCue, 11> kExpected = {{
    {266, 1, 22255, 7699, 7744},
    {268, 1, 22050, 311, 356},
    {270, 1, 22050, 2352, 2396},
    {271, 1, 22255, 985, 1042},
    {301, 1, 22050, 8080, 8124},
    {312, 1, 15050, 24394, 24438},
    {319, 1, 22255, 30491, 30536},
    {320, 1, 22255, 30491, 30536},
    {322, 1, 12050, 41771, 41816},
    {323, 1, 30000, 18619, 18664},
    {339, 2, 32000, 559076, 559120},
}};

QByteArray readCue(int id) {
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A little-endian reader over the file, failing the test instead of reading past the end.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    QByteArray tag() { return take(4); }
    int u16() { return static_cast<int>(little(take(2))); }
    int u32() { return static_cast<int>(little(take(4))); }
    int position() const { return position_; }
    void skip(int count) { position_ += count; }

private:
    QByteArray take(int count) {
        EXPECT_LE(position_ + count, bytes_.size());
        QByteArray part = bytes_.mid(position_, count);
        position_ += count;
        return part;
    }
    static std::uint32_t little(const QByteArray& part) {
        std::uint32_t value = 0;
        for (qsizetype i = part.size() - 1; i >= 0; --i) {
            value = value << 8 | static_cast<std::uint8_t>(part[i]);
        }
        return value;
    }

    const QByteArray& bytes_;
    int position_ = 0;
};

// The samples of a cue's "data" chunk; the chunk must be where a plain 8-bit PCM file has it.
QByteArray samplesOf(const QByteArray& file) {
    const auto dataAt = static_cast<int>(file.indexOf("data"));
    Reader reader(file);
    reader.skip(dataAt + 4);
    const int length = reader.u32();
    return file.mid(reader.position(), length);
}

// Level in dB below full scale, as sox measures an 8-bit file: a sample v stands for (v - 128) / 128.
struct Loudness {
    double peakDb;
    double rmsDb;
};

Loudness loudnessOf(const QByteArray& samples) {
    double peak = 0.0;
    double sumOfSquares = 0.0;
    for (char sample : samples) {
        const double s = (static_cast<std::uint8_t>(sample) - 128) / 128.0;
        peak = std::max(peak, std::abs(s));
        sumOfSquares += s * s;
    }
    return {20.0 * std::log10(peak), 10.0 * std::log10(sumOfSquares / static_cast<double>(samples.size()))};
}

TEST(Cues, HeadersHoldTheFormatOfEveryCue) {
    for (const ExpectedCue& expected : kExpected) {
        SCOPED_TRACE(expected.id);
        const QByteArray file = readCue(expected.id);
        ASSERT_EQ(file.size(), expected.fileBytes);
        Reader reader(file);
        EXPECT_EQ(reader.tag(), "RIFF");
        EXPECT_EQ(reader.u32(), expected.fileBytes - 8);
        EXPECT_EQ(reader.tag(), "WAVE");
        EXPECT_EQ(reader.tag(), "fmt ");
        EXPECT_EQ(reader.u32(), 16);
        EXPECT_EQ(reader.u16(), 1);  // PCM
        EXPECT_EQ(reader.u16(), expected.channels);
        EXPECT_EQ(reader.u32(), expected.rateHz);
        EXPECT_EQ(reader.u32(), expected.rateHz * expected.channels);  // bytes per second
        EXPECT_EQ(reader.u16(), expected.channels);                    // block align
        EXPECT_EQ(reader.u16(), 8);                                    // bits per sample
        if (expected.id == kMenuSelectCueId) {
            EXPECT_EQ(reader.tag(), "fact");
            EXPECT_EQ(reader.u32(), 4);
            EXPECT_EQ(reader.u32(), expected.dataBytes);  // sample frames
        }
        EXPECT_EQ(reader.tag(), "data");
        EXPECT_EQ(reader.u32(), expected.dataBytes);
        // Odd data is followed by one pad byte, and nothing else follows.
        EXPECT_EQ(reader.position() + expected.dataBytes + expected.dataBytes % 2, file.size());

        const CueInfo* info = findCue(expected.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->fileBytes, expected.fileBytes);
        EXPECT_EQ(info->dataBytes, expected.dataBytes);
    }
}

TEST(Cues, LifeGainedIsLifeLostBackwards) {
    const QByteArray lost = samplesOf(readCue(kLifeLostCueId));
    QByteArray gained = samplesOf(readCue(kLifeGainedCueId));
    ASSERT_EQ(lost.size(), 30491);
    std::reverse(gained.begin(), gained.end());
    EXPECT_EQ(gained, lost);
}

// Every cue is heard, and starts and ends near the silence level 128 so that it does not click.
TEST(Cues, EveryCueSoundsAndStartsAndEndsQuietly) {
    for (const ExpectedCue& expected : kExpected) {
        SCOPED_TRACE(expected.id);
        const QByteArray samples = samplesOf(readCue(expected.id));
        ASSERT_EQ(samples.size(), expected.dataBytes);
        EXPECT_GT(loudnessOf(samples).rmsDb, -30.0);
        for (qsizetype i : {qsizetype{0}, samples.size() - 1}) {
            EXPECT_LE(std::abs(static_cast<std::uint8_t>(samples[i]) - 128), 8) << i;
        }
    }
}

enum class Role { Constant, Interface, Event, Fanfare };

struct CueRole {
    int id;
    Role role;
};

// The pill blip and the menu tick are heard all the time, the events of play now and then, the
// fanfare once.
constexpr std::array<CueRole, 11> kRoles = {{
    {kSmallPillCueId, Role::Constant},
    {kMenuSelectCueId, Role::Constant},
    {kClickCueId, Role::Interface},
    {kAttentionCueId, Role::Interface},
    {kLargePillCueId, Role::Event},
    {kCaughtCueId, Role::Event},
    {kLifeLostCueId, Role::Event},
    {kLifeGainedCueId, Role::Event},
    {kGameOverCueId, Role::Event},
    {kGhostEatenCueId, Role::Event},
    {kFinaleCueId, Role::Fanfare},
}};

// Loudness goes by role: the constant cues quiet, the events clear and even among themselves,
// the fanfare as loud as the loudest event, and nothing at the rails.
TEST(Cues, LoudnessFollowsTheRoleOfEachCue) {
    double quietestEvent = 0.0;
    double loudestEvent = -100.0;
    double loudestConstant = -100.0;
    double loudestInterface = -100.0;
    double fanfare = -100.0;
    for (const CueRole& cue : kRoles) {
        SCOPED_TRACE(cue.id);
        const Loudness level = loudnessOf(samplesOf(readCue(cue.id)));
        EXPECT_LT(level.peakDb, -0.2);
        switch (cue.role) {
            case Role::Constant: loudestConstant = std::max(loudestConstant, level.rmsDb); break;
            case Role::Interface: loudestInterface = std::max(loudestInterface, level.rmsDb); break;
            case Role::Event:
                quietestEvent = std::min(quietestEvent, level.rmsDb);
                loudestEvent = std::max(loudestEvent, level.rmsDb);
                break;
            case Role::Fanfare: fanfare = level.rmsDb; break;
        }
    }
    EXPECT_GT(quietestEvent, -18.0);
    EXPECT_LT(loudestEvent - quietestEvent, 2.0);
    EXPECT_LT(loudestConstant, quietestEvent - 6.0);
    EXPECT_LT(loudestInterface, quietestEvent);
    EXPECT_NEAR(fanfare, loudestEvent, 1.0);
}

}  // namespace
}  // namespace knuspolin
