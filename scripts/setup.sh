#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need. Quick when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format git
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  libcurl4-openssl-dev zlib1g-dev libssl-dev libcli11-dev
  xvfb xauth fonts-wqy-zenhei imagemagick
  clang libclang-rt-14-dev
  desktop-file-utils dpkg-dev file time
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
