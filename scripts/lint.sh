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
# The editor's model runs without a window too: only its window and canvas use Widgets.
editor_model=(editor/finding_texts.* editor/level_document.* editor/level_editing.* editor/level_io.* editor/set_up_preview.* editor/tile_pictures.*)
if grep -nE '#include *<(QtWidgets|QApplication|QWidget|QMainWindow|QDialog|QMessageBox)' "${editor_model[@]}"; then
  echo "lint: a file of the editor's model includes a Widgets header" >&2
  exit 1
fi
echo "lint: layering ok"
