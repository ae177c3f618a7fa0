#!/usr/bin/env bash
# The long forms of the evidence tests (the test command runs the short ones):
#   - the soak: 1 000 000 ticks over every level at every intelligence;
#   - the real window and game thread under a storm of input: 500 rounds,
#     in the normal build and under ThreadSanitizer;
#   - the game killed while it writes its settings: 200 kills.
#   tests/evidence/long_runs.sh
# Takes about 25 minutes on a 2-core machine, most of it under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
export QT_QPA_PLATFORM=offscreen
unset QT_QPA_PLATFORMTHEME

scripts/build.sh release
KNUSPOLIN_SOAK_TICKS=1000000 build/release/tests/evidence/knuspolin_soak_tests
KNUSPOLIN_STRESS_ROUNDS=500 build/release/tests/evidence/knuspolin_stress_tests
KNUSPOLIN_KILLS=200 build/release/tests/evidence/knuspolin_evidence_tests --gtest_filter='KilledWhileWriting.*'

KNUSPOLIN_TARGETS="knuspolin_stress_tests" scripts/build.sh tsan
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/evidence/tsan_qt.supp" \
  KNUSPOLIN_STRESS_ROUNDS=500 build/tsan/tests/evidence/knuspolin_stress_tests
echo "Long runs passed."
