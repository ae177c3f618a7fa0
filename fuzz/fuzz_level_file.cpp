// Fuzzes a user level file the way the game meets one: read, check, set up;
// built as fuzz_level_play, it then plays the level for 1500 frames, steered
// by the same bytes (slower, and deeper).
#include "game/game.h"
#include "maze/level_check.h"
#include "maze/level_file.h"
#include "platform/null_services.h"
#include "tools/sim/simulator.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

namespace {

using namespace knuspolin;

// One game for the whole run, set up again for every input as the game sets
// up level after level. The application and the game live until the process
// ends: the fuzzer exits without unwinding them.
struct Fixture {
    VirtualClock clock;
    Random windowRandom;
    NullSoundPlayer sound;
    NullShell shell;
    Game game{GameServices{clock, windowRandom, sound, shell}};
    QTemporaryFile levelFile{QDir::tempPath() + QStringLiteral("/knuspolin-fuzz-XXXXXX.lev")};
};

Fixture& fixture() {
    // Made once, after the application, for the whole run.
    static auto* const instance = new Fixture;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    return *instance;
}

#ifdef KNUSPOLIN_FUZZ_PLAY
constexpr int kFramesPlayed = 1500;
constexpr int kFramesPerKey = 25;

// Plays the level in the simulator: a steering key every 25 frames, taken
// from the input's bytes in turn (Return now and then, which starts a new
// game once one has ended).
void play(const QString& path, QByteArrayView bytes) {
    sim::SimOptions options;
    options.levelFile = path;
    options.frames = kFramesPlayed;
    options.seed = static_cast<std::uint32_t>(bytes.size());
    constexpr sim::SimKey kKeys[] = {sim::SimKey::Left, sim::SimKey::Right, sim::SimKey::Up,
                                     sim::SimKey::Down, sim::SimKey::Left,  sim::SimKey::Return};
    for (int frame = 0, i = 0; frame < kFramesPlayed && !bytes.isEmpty(); frame += kFramesPerKey, ++i) {
        const auto b = static_cast<unsigned char>(bytes[i % bytes.size()]);
        options.keys[frame].push_back(kKeys[b % 6]);
    }
    sim::Simulator simulator(options);
    std::string error;
    if (!simulator.setUp(error)) return;
    for (int frame = 0; frame < kFramesPlayed; ++frame) simulator.runFrame(frame);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static const auto* const app = new QGuiApplication(appArgc, *argv);
    (void)app;
    (void)argc;
    fixture().levelFile.open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)checkLevelFile(parseLevelFile(bytes));

    QTemporaryFile& file = fixture().levelFile;
    file.resize(0);
    file.seek(0);
    file.write(bytes.data(), bytes.size());
    file.flush();
    if (fixture().game.setUpLevel(0, file.fileName()) != SetUpResult::Done) return 0;
#ifdef KNUSPOLIN_FUZZ_PLAY
    play(file.fileName(), bytes);
#endif
    return 0;
}
