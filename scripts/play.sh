#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
if [ -x build/release/knuspolin ]; then
  exec build/release/knuspolin "$@"
fi
# Until the game window exists: what built-in level 1 is made of.
build/release/knuspolin-levels info 1
exec build/release/knuspolin-levels dump 1
