#!/usr/bin/env bash
# Installs a knuspolin package in a clean Debian 12 chroot, as a player would,
# starts the game there from its menu entry's command under Xvfb, answers the
# first start's messages with a screenshot of each step, checks that the game
# opened its font and Qt's German texts in the installed data folder, then
# removes the package and checks that every file it installed is gone.
#   packaging/try_in_chroot.sh PACKAGE.deb
# Environment: KNUSPOLIN_CHROOT (default build/package/chroot, made with
# debootstrap from this machine's Debian archive when missing),
# KNUSPOLIN_DISPLAY (default :99), KNUSPOLIN_SHOTS (default build/package/screens).
# Needs root, debootstrap, Xvfb, xdotool, xwd, netpbm and strace (scripts/package.sh installs them).
set -euo pipefail

deb=$(realpath "$1")
root=$(realpath -m "${KNUSPOLIN_CHROOT:-build/package/chroot}")
display=${KNUSPOLIN_DISPLAY:-:99}
shots=$(realpath -m "${KNUSPOLIN_SHOTS:-build/package/screens}")
mkdir -p "$shots"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
  # The archive this machine installs from.
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' | grep -v security | head -n 1)
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi

xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  for m in tmp/.X11-unix dev/pts proc; do
    if mountpoint -q "$root/$m"; then umount "$root/$m"; fi
  done
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount -t devpts devpts "$root/dev/pts"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

echo "== apt-get install ./$(basename "$deb") in $root"
cp "$deb" "$root/root/"
in_root apt-get update -qq
in_root sh -c "cd /root && apt-get install -y -qq ./$(basename "$deb")"
in_root dpkg -L knuspolin > "$shots/installed-files.txt"
# A new player each time, so that the game starts for the first time.
in_root sh -c 'if id player >/dev/null 2>&1; then userdel -r player 2>/dev/null; fi; useradd -m player'

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The menu entry's command, as the desktop runs it: the player's login PATH,
# from a working directory that has nothing of the game.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/knuspolin.desktop")
echo "== $command, as the player, from /var/tmp"
# Traced, to see which files it opens.
strace -f -qq -e trace=openat -o "$shots/opened-files.txt" \
  chroot "$root" su - player -c "cd /var/tmp && DISPLAY=$display $command" > "$shots/game-output.txt" 2>&1 &
strace_pid=$!

shot() {
  sleep "${2:-0.5}"
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1.png"
  echo "screenshot $shots/$1.png"
}
# Waits for a window with this title, shows it, and answers it with Enter.
answer() {
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  shot "$2"
  xdotool windowfocus --sync "$window" key Return
}
answer "Knuspolin Update" 1-font-installed
answer "mehr als 65.636 Farben" 2-colour-depth
answer "Herzlich willkommen zu Knuspolin !!!" 3-welcome
game=$(timeout 20 xdotool search --sync --onlyvisible --name "^Knuspolin\$" | head -n 1)
answer "Level 1" 4-level-notice
sleep 1
xdotool windowfocus --sync "$game" key Left
sleep 2
shot 5-playing
pid=$(xdotool getwindowpid "$game")
echo "== the running game: $(readlink "/proc/$pid/exe"), working directory $(readlink "/proc/$pid/cwd")"
kill "$pid"
wait "$strace_pid" || true
echo "== files opened from the game's data folder"
grep -E 'openat\(.*"/usr/share/knuspolin/[^"]+".* = [0-9]+$' "$shots/opened-files.txt" |
  sed -E 's/.*"(\/usr\/share\/knuspolin\/[^"]+)".*/\1/' | sort | uniq -c | tee "$shots/data-files-opened.txt"
for shipped in Quatzre.ttf qtbase_de.qm; do
  grep -q "/$shipped\$" "$shots/data-files-opened.txt" || { echo "the game did not open $shipped"; exit 1; }
done

echo "== what the first start found"
if [ ! -f "$root/home/player/.local/share/fonts/Quatzre.ttf" ]; then
  echo "the first start did not copy the font into the player's font folder"; exit 1
fi
echo "the font was copied into the player's font folder"
sort "$shots/game-output.txt" | uniq -c

echo "== apt-get remove knuspolin"
in_root apt-get remove -y -qq knuspolin
left=0
while read -r path; do
  if [ -f "$root$path" ] || [ -L "$root$path" ]; then echo "left behind: $path"; left=1; fi
  if [ -d "$root$path" ] && [[ "$path" == *knuspolin* ]]; then echo "left behind: $path/"; left=1; fi
done < "$shots/installed-files.txt"
if [ "$left" -ne 0 ]; then exit 1; fi
echo "Every file the package installed is gone."
