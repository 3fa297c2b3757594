#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Vantorel, then builds it.
# Run as root (or with sudo available). Safe to run again. --packages-only stops before the build.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev libsqlite3-dev libgtest-dev libbenchmark-dev libxcb-xinput-dev libmicrohttpd-dev
  xvfb xauth xdotool imagemagick libgl1-mesa-dri
  openbox tint2 dbus-daemon x11-utils libx11-dev libxtst-dev libxdamage-dev weston xwayland
  fonts-noto-cjk fonts-liberation2 clang-format
)
install_packages "${packages[@]}"

[ "${1:-}" = --packages-only ] && exit 0

# Extra configure options (CI turns warnings into errors) come from VANTOREL_CMAKE_ARGS.
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VANTOREL_CMAKE_ARGS:-}
cmake --build build -j"$(nproc)"
