// Fuzzes what the settings store may hold: every setting and highscore value
// missing, of the wrong type, out of range or huge. The game must take only
// values in range, read the table without harm and rank a new score.
#include "game/game.h"
#include "game/highscores.h"
#include "game/settings.h"
#include "platform/memory_settings_store.h"
#include "platform/null_services.h"

#include <QDate>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace knuspolin;

// Takes the input a few bytes at a time; zeros once it runs out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t number() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<std::int32_t>(v);
    }
    QString text() {
        const std::size_t n = std::min<std::size_t>(byte(), size_ - std::min(at_, size_));
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(n));
        at_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One value: missing, a number, or a text.
void putValue(MemorySettingsStore& store, const QString& name, Bytes& in) {
    switch (in.byte() % 3) {
        case 0: break;
        case 1: store.put(name, in.number()); break;
        default: store.put(name, in.text()); break;
    }
}

class AnsweringShell final : public NullShell {
public:
    explicit AnsweringShell(QString name) : name_(std::move(name)) {}
    QString askForName(int, int) override { return name_; }
    QDate today() override { return QDate(2026, 12, 18); }

private:
    QString name_;
};

struct Fixture {
    VirtualClock clock;
    Random windowRandom;
    NullSoundPlayer sound;
};
// Lives until the process ends, as the application does: the fuzzer exits
// without unwinding them.
Fixture& fixture() {
    // Made once, after the application, for the whole run.
    static auto* const instance = new Fixture;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    return *instance;
}

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static const auto* const app = new QGuiApplication(appArgc, *argv);
    (void)app;
    (void)fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    MemorySettingsStore store(static_cast<StoreStatus>(in.byte() % 3));
    for (const SettingInfo& info : kSettings) putValue(store, valueName(info), in);
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        for (HighscoreField field : {HighscoreField::Name, HighscoreField::Datum, HighscoreField::Punkte}) {
            putValue(store, highscoreValueName(rank, field), in);
        }
    }

    for (const SettingInfo& info : kSettings) {
        const int value = readSetting(store, info.id);
        check(value >= info.minValue && value <= info.maxValue);
    }
    const StoredSettings settings = readStoredSettings(store);
    check(settings.intelligence >= 1 && settings.intelligence <= 4);
    check(settings.speed >= 0 && settings.speed <= 50);
    check(settings.animSpeed >= 0 && settings.animSpeed <= 5);
    (void)readHighscoreTable(store);

    AnsweringShell shell(in.text());
    Fixture& f = fixture();
    Game game(GameServices{f.clock, f.windowRandom, f.sound, shell, &store});
    applyStoredSettings(game, settings);
    check(game.pillAnimDelay >= 0 && game.pillAnimDelay <= 5);
    check(game.tickDelayMs >= 0 && game.tickDelayMs <= 50);
    game.score = in.number();
    const int rank = game.recordHighscore();
    check(rank >= 0 && rank <= kHighscoreRanks);
    return 0;
}
