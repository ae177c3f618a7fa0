#pragma once

#include <cstdlib>

namespace knuspolin::testing {

// A size of an evidence run taken from the environment (its long form, say
// KNUSPOLIN_SOAK_TICKS=1000000): a positive number there, otherwise the
// short form's.
inline long countFromEnvironment(const char* name, long shortForm) {
    const char* text = std::getenv(name);
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? n : shortForm;
}

}  // namespace knuspolin::testing
