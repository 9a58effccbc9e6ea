#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when any
# is missing (--desktop: also what a real window needs; --window-tests: also
# what the tests in a real window under Xvfb need). Uses sudo when not run as
# root; without sudo it names the missing packages and the command to run as
# root, and fails.
set -eu

packages=(
  build-essential cmake pkgconf
  libsdl2-dev libsdl2-ttf-dev libpng-dev libvorbis-dev libfontconfig-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-ipafont-gothic fonts-dejavu-core
)
# Extra packages for a real window and the start-up question (run command only).
if [ "${1:-}" = "--desktop" ]; then
  packages+=(xfonts-base)
fi
# Extra packages for the tests that play in a real window under Xvfb: the X
# server, sending keys and resizing, and capturing the window.
if [ "${1:-}" = "--window-tests" ]; then
  packages+=(xvfb xauth xfonts-base x11-apps x11-utils imagemagick xdotool)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  su -c '$install_command'" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
