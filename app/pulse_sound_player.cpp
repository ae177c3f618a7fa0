#include "app/pulse_sound_player.h"

#include "media/cue_catalogue.h"

#include <QFile>

#include <pulse/simple.h>

#include <algorithm>
#include <utility>

namespace knuspolin {
namespace {

// The output: 16-bit stereo at 48 kHz, handed over in pieces of 2.5 ms. Up
// to 250 ms wait at the server, so that it never runs dry while a busy
// machine keeps the sound thread from running (a 20 ms queue did, with
// gaps in the middle of cues); a new cue does not queue behind them: what
// waits is thrown away, and the new cue plays next.
constexpr int kOutputRateHz = 48000;
constexpr int kOutputChannels = 2;
constexpr int kPieceFrames = kOutputRateHz / 400;
constexpr int kQueuedFrames = kOutputRateHz / 4;
constexpr int kFrameBytes = kOutputChannels * static_cast<int>(sizeof(std::int16_t));
// After the queue is thrown away a new cue begins 10 ms later: the server
// may already have played a few milliseconds past what it threw away, and
// the cue's first moments (all of a click) would be lost there.
constexpr int kLeadPieces = 4;

int little(const QByteArray& bytes, qsizetype at, int size) {
    int value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

// The chunks of a RIFF file, each word aligned: "fmt " says the format,
// "data" holds the samples; others ("fact") are passed over.
CueWave readCueWave(int cueId) {
    QFile file(QString::fromStdString(cuePath(cueId)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return {};
    CueWave wave;
    int bitsPerSample = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray tag = bytes.mid(at, 4);
        const qsizetype size = little(bytes, at + 4, 4);
        if (size < 0 || at + 8 + size > bytes.size()) return {};
        if (tag == "fmt " && size >= 16) {
            wave.channels = little(bytes, at + 10, 2);
            wave.rateHz = little(bytes, at + 12, 4);
            bitsPerSample = little(bytes, at + 22, 2);
        } else if (tag == "data") {
            wave.samples = bytes.mid(at + 8, size);
        }
        at += 8 + size + size % 2;
    }
    if (bitsPerSample != 8 || wave.channels < 1 || wave.channels > 2 || wave.rateHz <= 0) return {};
    return wave;
}

namespace {

// Both channels of a mono cue sound the same; the rate is brought to the
// output's by linear interpolation, which 8-bit recordings do not mind.
std::vector<std::int16_t> toOutputFormat(const CueWave& wave) {
    const qsizetype inFrames = wave.samples.size() / wave.channels;
    if (inFrames == 0) return {};
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) * kOutputRateHz / wave.rateHz);
    std::vector<std::int16_t> frames(outFrames * kOutputChannels);
    const auto sample = [&](qsizetype frame, int channel) {
        const qsizetype at = std::min(frame, inFrames - 1) * wave.channels + std::min(channel, wave.channels - 1);
        return (static_cast<std::uint8_t>(wave.samples[at]) - 128) * 256.0;
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double x = static_cast<double>(i) * wave.rateHz / kOutputRateHz;
        const auto left = static_cast<qsizetype>(x);
        const double part = x - static_cast<double>(left);
        for (int c = 0; c < kOutputChannels; ++c) {
            const double a = sample(left, c);
            frames[i * kOutputChannels + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(a + (sample(left + 1, c) - a) * part);
        }
    }
    return frames;
}

}  // namespace

PulseSoundPlayer::PulseSoundPlayer() {
    static_assert(std::tuple_size_v<decltype(cues_)> == kCues.size());
    // Every cue is converted up front, so that the first eaten pill does not
    // wait for its recording to be read.
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        cues_[i].cueId = kCues[i].id;
        if (const CueWave wave = readCueWave(kCues[i].id); !wave.samples.isEmpty()) {
            cues_[i].frames = toOutputFormat(wave);
        }
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kOutputRateHz, kOutputChannels};
    const std::uint32_t unset = static_cast<std::uint32_t>(-1);
    const auto pieceBytes = static_cast<std::uint32_t>(kPieceFrames * kFrameBytes);
    // Playback starts again as soon as one piece is there, also after the
    // queue was thrown away.
    const pa_buffer_attr buffer{unset, static_cast<std::uint32_t>(kQueuedFrames * kFrameBytes), pieceBytes, pieceBytes,
                                unset};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "Knuspolin", PA_STREAM_PLAYBACK, nullptr, "Knuspolin", &spec, nullptr, &buffer, &error);
    if (stream == nullptr) return;  // no server: silent
    thread_ = std::jthread([this, stream](const std::stop_token& stop) { feed(stop, stream); });
}

PulseSoundPlayer::~PulseSoundPlayer() = default;

void PulseSoundPlayer::play(int cueId) {
    for (const Cue& cue : cues_) {
        if (cue.cueId != cueId) continue;
        lastStarted_ = cueId;
        std::scoped_lock lock(mutex_);
        playing_ = cue.frames.empty() ? nullptr : &cue;
        playedSamples_ = 0;
        replaced_ = true;
        return;
    }
}

// On the sound thread until the player ends, or until the server goes away;
// silence between cues keeps the stream running, so a cue never waits for
// it to start.
void PulseSoundPlayer::feed(const std::stop_token& stop, void* server) {
    auto* stream = static_cast<pa_simple*>(server);
    std::vector<std::int16_t> piece(static_cast<std::size_t>(kPieceFrames * kOutputChannels));
    int error = 0;
    while (!stop.stop_requested()) {
        if (mixPiece(piece) && pa_simple_flush(stream, &error) < 0) break;
        if (pa_simple_write(stream, piece.data(), piece.size() * sizeof(std::int16_t), &error) < 0) break;
    }
    pa_simple_free(stream);
}

// The next piece of the cue playing, silence before its start and after its
// end; true when the cue is new, and what waits at the server is the one it
// replaces.
bool PulseSoundPlayer::mixPiece(std::vector<std::int16_t>& piece) {
    std::scoped_lock lock(mutex_);
    const bool replacing = std::exchange(replaced_, false);
    if (replacing) leadLeft_ = kLeadPieces;
    std::size_t copied = 0;
    if (leadLeft_ > 0) {
        --leadLeft_;
    } else if (playing_ != nullptr) {
        copied = std::min(piece.size(), playing_->frames.size() - playedSamples_);
        std::copy_n(playing_->frames.begin() + static_cast<std::ptrdiff_t>(playedSamples_), copied, piece.begin());
        playedSamples_ += copied;
        if (playedSamples_ == playing_->frames.size()) playing_ = nullptr;
    }
    std::fill(piece.begin() + static_cast<std::ptrdiff_t>(copied), piece.end(), std::int16_t{0});
    return replacing;
}

}  // namespace knuspolin
