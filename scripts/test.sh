#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: once in the
# normal build (warnings are errors), once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded tests under ThreadSanitizer.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/lint.sh

export QT_QPA_PLATFORM=offscreen
unset QT_QPA_PLATFORMTHEME

scripts/build.sh release -DKNUSPOLIN_WERROR=ON
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)" --timeout 600

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh asan -DKNUSPOLIN_WERROR=ON
ctest --test-dir build/asan --output-on-failure --parallel "$(nproc)" --timeout 900

# ThreadSanitizer over the tests labelled "threaded": the real game thread
# against a fake window thread, and the real window under a storm of input
# (tests/evidence). Any report fails the test, except the ones that lie
# entirely inside Qt's own libraries, which are not built with the sanitizer
# (tests/evidence/tsan_qt.supp says which).
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/evidence/tsan_qt.supp"
# Only the threaded test programs are built for it.
KNUSPOLIN_TARGETS="knuspolin_threaded_tests knuspolin_stress_tests" scripts/build.sh tsan -DKNUSPOLIN_WERROR=ON
ctest --test-dir build/tsan -L threaded --output-on-failure --timeout 900

# Each libFuzzer target for a short while (clang, ASan + UBSan) on its seed corpus.
scripts/fuzz.sh 30

echo "All tests passed."
