#!/usr/bin/env bash
# Installs what is missing, builds the game and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/knuspolin "$@"
