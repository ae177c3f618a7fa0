#!/usr/bin/env bash
# Configures and builds one configuration of the game into build/<name>.
#   scripts/build.sh [release|asan|tsan] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-release}
shift || true
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug "-DKNUSPOLIN_SANITIZE=address;undefined" -DKNUSPOLIN_BUILD_BENCH=OFF) ;;
  tsan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKNUSPOLIN_SANITIZE=thread -DKNUSPOLIN_BUILD_BENCH=OFF) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

cmake -S . -B "build/$config" -G Ninja "${flags[@]}" "$@"
# KNUSPOLIN_TARGETS="a b" builds only those targets (and what they need).
targets=()
for t in ${KNUSPOLIN_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "build/$config" --parallel "$(nproc)" "${targets[@]}"
