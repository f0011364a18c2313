#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the full build (core, CLI, desktop program),
# a second build of the core and its tests under AddressSanitizer and UBSan, and a short run of
# every fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

# Formatting first: it takes a second and says exactly which file to run clang-format on.
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' |
  xargs -0 clang-format --dry-run -Werror

export QT_QPA_PLATFORM=offscreen
export LANG=C.UTF-8

# The builds are the presets of CMakePresets.json (dev: build, asan: build-asan); the test presets
# set the environment each needs. A compiler launcher such as ccache is the caller's choice:
# CMAKE_CXX_COMPILER_LAUNCHER=ccache in the environment uses it.
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev -j "$(nproc)"
# An installed copy and the Debian package, made from that build.
scripts/install-test.sh build

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"

# Every reader of outside bytes under the fuzzer for ten seconds: the targets keep building and
# their properties keep holding as the code changes. Longer runs: scripts/fuzz.sh SECONDS.
scripts/fuzz.sh 10
