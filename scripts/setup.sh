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

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
