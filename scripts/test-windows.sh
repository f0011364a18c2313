#!/usr/bin/env bash
# Checks the Windows build: cross-builds the core, its tests and hd15x5-cli.exe with MinGW-w64
# (statically, so they need no DLLs), runs every test program under wine, and compares what a
# sample and a statistics run write under wine with what the Linux build writes, byte for byte.
# Installs the Debian packages it needs; the Linux build (scripts/build.sh build) is made when
# missing. Usage: scripts/test-windows.sh [BUILD_FOLDER]   (default: build-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

packages=(g++-mingw-w64-x86-64-posix wine64 libz-mingw-w64-dev libgtest-dev libcli11-dev cmake ninja-build)
scripts/install-packages.sh "${packages[@]}"

build=${1:-build-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# GoogleTest for MinGW, from the source Debian installs with libgtest-dev.
googletest=$build/googletest
if [ ! -f "$googletest/prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$googletest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$root/$googletest/prefix"
  cmake --build "$googletest/build" -j "$jobs"
  cmake --install "$googletest/build"
fi

cmake --preset windows-cross -B "$build" -DGTest_DIR="$root/$googletest/prefix/lib/cmake/GTest"
cmake --build "$build" -j "$jobs"

# A wine prefix of the build's own, made once (the first start of wine sets it up).
export WINEPREFIX=$root/$build/wine WINEDEBUG=-all LANG=C.UTF-8
wine=/usr/lib/wine/wine64
[ -d "$WINEPREFIX" ] || "$wine" wineboot --init >/dev/null 2>&1 || true

ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The same history and statistics from both builds. The statistics run starts from the settings
# file the Linux run ended with, so both see the same orderings.
if [ ! -x build/hd15x5-cli ]; then
  scripts/build.sh build -DHD_WERROR=ON
fi
linux_cli=$root/build/hd15x5-cli
windows_cli=$root/$build/hd15x5-cli.exe
compare=$(mktemp -d)
trap 'rm -rf "$compare"' EXIT
mkdir -p "$compare/linux" "$compare/windows"
"$linux_cli" sample --dir "$compare/linux" --draws 2000 --seed 15 >/dev/null
"$wine" "$windows_cli" sample --dir "$compare/windows" --draws 2000 --seed 15 >/dev/null
diff -r "$compare/linux" "$compare/windows"
mkdir -p "$compare/windows/data/hd15x5"
"$linux_cli" stats --dir "$compare/linux" >/dev/null
cp "$compare/linux/data/hd15x5/sz.ini" "$compare/windows/data/hd15x5/sz.ini"
"$wine" "$windows_cli" stats --dir "$compare/windows" >/dev/null
diff -r "$compare/linux" "$compare/windows"
echo "Windows build: tests passed; sample and statistics written byte for byte as on Linux."
