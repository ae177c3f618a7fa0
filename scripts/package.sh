#!/usr/bin/env bash
# Builds the Debian package of the game and checks it.
#   scripts/package.sh                 build/package/knuspolin_<version>_<arch>.deb,
#                                      checked with lintian, appstreamcli and
#                                      desktop-file-validate
#   scripts/package.sh --install       the same, then installs it here with apt-get
#   scripts/package.sh --try-in-chroot the same, then installs it in a clean Debian 12
#                                      chroot, starts it there under Xvfb from its
#                                      menu entry's command, takes screenshots and
#                                      removes it again (packaging/try_in_chroot.sh)
# The packaging tools are installed here, when missing, not by the test command.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
  ""|--install|--try-in-chroot) ;;
  *) echo "usage: scripts/package.sh [--install | --try-in-chroot]" >&2; exit 2 ;;
esac

extra=(lintian appstream dpkg-dev desktop-file-utils)
if [ "$mode" = --try-in-chroot ]; then extra+=(debootstrap xdotool x11-apps netpbm strace); fi
scripts/setup.sh "${extra[@]}"

# Debian's flags with all its hardening, as a Debian build of the package
# would use them (given on every run: CMake keeps the first ones it saw).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DKNUSPOLIN_BUILD_TESTS=OFF -DKNUSPOLIN_BUILD_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" --parallel "${KNUSPOLIN_JOBS:-$(nproc)}"
rm -f "$build"/knuspolin_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/knuspolin_*.deb)

echo "== lintian"
lintian --fail-on error "$deb"
echo "== appstreamcli validate"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
# --no-net: the screenshots are published by whoever publishes the package;
# here there is no network to fetch them from.
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
echo "== desktop-file-validate"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
echo "Package: $deb"

case "$mode" in
  --install)
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "./$deb"
    echo "Installed. Start it from the desktop's menu, or with: knuspolin"
    ;;
  --try-in-chroot) packaging/try_in_chroot.sh "$deb" ;;
esac
