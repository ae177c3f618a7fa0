#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; only
# those that are missing, with apt-get (as root, or through sudo).
#   scripts/setup.sh [more packages...]   also those, for scripts that need more
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dseg fonts-dejavu-core
  clang clang-format clang-tidy libclang-rt-14-dev
  # The window puts its frames to the X server itself, through shared memory.
  libxcb1-dev libxcb-shm0-dev
  xvfb xauth x11-utils sox
  # The window tests: a real X server with a window manager.
  openbox
  "$@"
)

# --- Sound --------------------------------------------------------------------
# The game's cues go to the sound server through PulseAudio's client library;
# the sound tests start a PulseAudio server of their own with a null sink and
# record it (parecord).
packages+=(libpulse-dev pulseaudio pulseaudio-utils)
# ------------------------------------------------------------------------------

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
