#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when one is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-wayland libgl-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  fontconfig fonts-dejavu-core fonts-noto-color-emoji
  pulseaudio pulseaudio-utils
  # bench/run's idle figures press the map's pause key in their X server
  xdotool
  # the vibration test: feedbackd on a session bus of its own
  dbus-daemon dbus-bin feedbackd
  # the Debian packages' test and the game under a headless Wayland compositor
  dpkg-dev desktop-file-utils appstream groff-base lintian weston
  # the game read by a screen reader: the accessibility bus, a virtual X server, the AT-SPI client
  at-spi2-core dbus xvfb python3-gi gir1.2-atspi-2.0
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  apt=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt=(sudo apt-get)
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

# Refresh the package lists when they are older than a day or absent.
lists=/var/lib/apt/lists
if [ -z "$(find "$lists" -maxdepth 1 -name '*Packages*' -mtime -1 2>/dev/null | head -n 1)" ]; then
  echo "Updating package lists..."
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
fi
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
