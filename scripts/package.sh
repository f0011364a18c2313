#!/usr/bin/env bash
# Sets everything up and builds the Debian package build-package/hd15x5_<version>_<arch>.deb:
# a Release build of the programs, installed under /usr, with the libraries it needs found by
# dpkg-shlibdeps. Install it with `sudo apt-get install ./build-package/hd15x5_*.deb`, remove it
# with `sudo apt-get remove hd15x5`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

dir=build-package
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHD_BUILD_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target hd15x5_installed
rm -f "$dir"/hd15x5_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(echo "$dir"/hd15x5_*.deb)
echo "package: $root/$deb ($(du -h "$deb" | cut -f1))"
