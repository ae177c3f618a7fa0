#!/usr/bin/env bash
# Measures the real game as it runs for a player, with the operating system's
# and the X server's own figures: under Xvfb with the openbox window manager,
# start-up to the first frame of level 1, resident memory 5 s after the
# start, CPU while level 1 is played at Speed 0 (900 x 450 and 1800 x 900)
# and while paused, the window thread's and the game thread's shares, the
# time from a key to the picture, and the pacing of the picture's updates;
# medians of five runs (bench/measure_game.py says how each is taken). Then
# the Google Benchmark program. With --kapman, KDE's kapman the same way.
#
#   bench/measure_game.sh [--kapman] [--runs N] [--display N]
#
# --display: the first of the ten X display numbers the runs may use (90).
# Installs what the measurement needs with apt-get (Xvfb, openbox, xdotool,
# x11-utils, xwd from x11-apps, and the X libraries the probe is built on;
# kapman and dbus with --kapman), only what is missing: a second run calls no
# apt-get. The figures go to build/release/measure_game.json and bench.json.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
extra=()
packages=(xvfb openbox xdotool x11-utils x11-apps python3 libx11-dev libxdamage-dev libxtst-dev)
while [ $# -gt 0 ]; do
  case "$1" in
    --kapman) extra+=(--kapman); packages+=(kapman dbus); shift ;;
    --runs) runs=$2; shift 2 ;;
    --display) extra+=(--display "$2"); shift 2 ;;
    *) echo "usage: bench/measure_game.sh [--kapman] [--runs N] [--display N]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scripts/setup.sh
scripts/build.sh release
PATH="$PATH:/usr/games" python3 bench/measure_game.py build/release/knuspolin --runs "$runs" \
  --out build/release/measure_game.json "${extra[@]}"
QT_QPA_PLATFORM=offscreen build/release/bench/knuspolin-bench --benchmark_out=build/release/bench.json \
  --benchmark_out_format=json
