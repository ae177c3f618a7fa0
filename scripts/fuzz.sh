#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each on its
# seed corpus for a while.
#   scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKNUSPOLIN_BUILD_FUZZ=ON -DKNUSPOLIN_BUILD_APP=OFF -DKNUSPOLIN_BUILD_TESTS=OFF -DKNUSPOLIN_BUILD_BENCH=OFF \
  "-DKNUSPOLIN_SANITIZE=address;undefined"
cmake --build build/fuzz --parallel "$(nproc)" --target fuzz_level_file fuzz_level_play fuzz_password fuzz_settings

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
for fuzzer in build/fuzz/fuzzers/*; do
  name=$(basename "$fuzzer")
  corpus=fuzz/corpus/${name#fuzz_}
  [ "$name" = fuzz_level_play ] && corpus=fuzz/corpus/level_file
  work=build/fuzz/corpus/${name#fuzz_}
  mkdir -p "$work" build/fuzz/artifacts
  echo "== $name for ${seconds}s"
  # A crash, a leak of time beyond 10 s per input or a failed check ends the
  # run with a non-zero status and leaves the input in build/fuzz/artifacts.
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix=build/fuzz/artifacts/"$name"- "$work" "$corpus"
done
