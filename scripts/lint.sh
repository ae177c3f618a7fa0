#!/usr/bin/env bash
# Checks of the layering: nothing below the application shell may include
# Qt Widgets or Qt Multimedia.
set -euo pipefail
cd "$(dirname "$0")/.."
core_dirs=(platform media maze actors game)
if grep -rnE '#include *<(QtWidgets|QtMultimedia|QApplication|QWidget|QMainWindow|QDialog|QMessageBox|QSoundEffect|QMediaPlayer|QAudio[A-Za-z]*)' "${core_dirs[@]}"; then
  echo "lint: a core file includes a Widgets or Multimedia header" >&2
  exit 1
fi
echo "lint: layering ok"
