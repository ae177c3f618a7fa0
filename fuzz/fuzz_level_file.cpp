// Fuzzes a user level file the way the game meets one: read, check, set up.
#include "game/game.h"
#include "maze/level_check.h"
#include "maze/level_file.h"
#include "platform/null_services.h"

#include <QGuiApplication>
#include <QDir>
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

Fixture* fixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    new QGuiApplication(appArgc, *argv);  // NOLINT: lives until exit
    (void)argc;
    fixture = new Fixture;  // NOLINT: lives until exit
    fixture->levelFile.open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)checkLevelFile(parseLevelFile(bytes));

    QTemporaryFile& file = fixture->levelFile;
    file.resize(0);
    file.seek(0);
    file.write(bytes.data(), bytes.size());
    file.flush();
    (void)fixture->game.setUpLevel(0, file.fileName());
    return 0;
}
