// Fuzzes the password check with arbitrary text, and the generator with
// arbitrary seeds: every code the game hands out must lead to its level.
#include "game/passwords.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace knuspolin;
    const auto* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    for (const QString& typed : {QString::fromUtf8(text, length), QString::fromLatin1(text, length)}) {
        const int index = passwordLevelIndex(typed);
        if (index < -1 || index > 25) std::abort();
        if (index >= 0 && typed.size() != kPasswordLength) std::abort();
    }

    if (size >= 5) {
        std::uint32_t seed = 0;
        std::memcpy(&seed, data, sizeof seed);
        const int levelNumber = data[4] % 26 + 1;
        Random random(seed);
        const QString code = makePassword(levelNumber, random);
        if (passwordLevelIndex(code) != levelNumber - 1) std::abort();
        if (passwordLevelIndex(code.toLower()) != levelNumber - 1) std::abort();  // typed in lower case
    }
    return 0;
}
