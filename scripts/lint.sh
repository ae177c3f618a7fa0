#!/usr/bin/env bash
# The conventions the repository keeps, checked by tools. Any finding fails:
#  1. layering: nothing below the application shell includes Qt Widgets or
#     Qt Multimedia, and the editor's model no Widgets;
#  2. clang-format: every C++ file is formatted as .clang-format says;
#  3. clang-tidy: the checks of .clang-tidy over every source file of the
#     compile database (build/lint, configured here with clang; nothing is
#     built), in parallel.
# Each finding is one line, "lint: TOOL: FILE:LINE:COLUMN: [CHECK] message".
#   LINT_JOBS=N   clang-tidy processes at once (default: the number of cores)
#   scripts/lint.sh [FILE...]   clang-tidy over these sources only
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in clang clang++ clang-format clang-tidy cmake ninja; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing; scripts/setup.sh installs it" >&2; exit 1; }
done
failed=0

# 1. Layering.
core_dirs=(platform media maze actors game)
if grep -rnE '#include *<(QtWidgets|QtMultimedia|QApplication|QWidget|QMainWindow|QDialog|QMessageBox|QSoundEffect|QMediaPlayer|QAudio[A-Za-z]*)' "${core_dirs[@]}" |
  sed 's/^/lint: layering: /'; then
  echo "lint: layering: a core file includes a Widgets or Multimedia header" >&2
  failed=1
fi
# The editor's model runs without a window too: only its window and canvas use Widgets.
editor_model=(editor/finding_texts.* editor/level_document.* editor/level_editing.* editor/level_io.* editor/set_up_preview.* editor/tile_pictures.*)
if grep -nE '#include *<(QtWidgets|QApplication|QWidget|QMainWindow|QDialog|QMessageBox)' "${editor_model[@]}" |
  sed 's/^/lint: layering: /'; then
  echo "lint: layering: a file of the editor's model includes a Widgets header" >&2
  failed=1
fi

# 2. Formatting.
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
format_out=$(clang-format --dry-run "${sources[@]}" 2>&1 || true)
if grep -q 'warning:' <<<"$format_out"; then
  grep -oE '^[^ :]+:[0-9]+:[0-9]+: warning:' <<<"$format_out" |
    sed -E 's#^(([^ :]+):[0-9]+:[0-9]+): warning:$#lint: clang-format: \1: not formatted (clang-format -i \2)#'
  failed=1
fi

# 3. clang-tidy over our own sources in the compile database (the generated
#    resources under build/ are not ours).
mkdir -p build
CC=clang CXX=clang++ cmake -S . -B build/lint -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKNUSPOLIN_BUILD_FUZZ=ON \
  >build/lint-configure.log 2>&1 || { cat build/lint-configure.log >&2; exit 1; }
root=$PWD
if [ $# -gt 0 ]; then
  tidy_files=("$@")
else
  mapfile -t tidy_files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' build/lint/compile_commands.json |
    grep "^$root/" | grep -v "^$root/build/" | awk '!seen[$0]++')
fi
jobs=${LINT_JOBS:-$(nproc)}
tidy_dir=build/lint/clang-tidy
rm -rf "$tidy_dir"
mkdir -p "$tidy_dir"
# One process per source, each into a log of its own.
printf '%s\n' "${tidy_files[@]}" |
  xargs -P "$jobs" -I{} sh -c 'clang-tidy -p build/lint --quiet "$1" >"$2/$(printf %s "$1" | tr / _).log" 2>&1' _ {} "$tidy_dir" ||
  true
# Our own files only (a declaration in a system header that one of ours
# redeclares is not ours to change); a header once however many sources
# include it.
findings=$(cat "$tidy_dir"/*.log | sed 's/\x1b\[[0-9;]*m//g' |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' | grep -v '^/usr/' |
  sed -E "s#^$root/##; s#^([^ ]+:[0-9]+:[0-9]+): (warning|error): (.*) \[([^]]+)\]\$#\1: [\4] \3#" |
  sort -u || true)
if [ -n "$findings" ]; then
  sed 's/^/lint: clang-tidy: /' <<<"$findings"
  echo "lint: clang-tidy: $(wc -l <<<"$findings") finding(s) in ${#tidy_files[@]} sources; the notes are in $tidy_dir/" >&2
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "lint: failed" >&2
  exit 1
fi
echo "lint: layering, clang-format and clang-tidy (${#tidy_files[@]} files) ok"
