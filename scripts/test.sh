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

scripts/build.sh build -DHD_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"
# An installed copy and the Debian package, made from that build.
scripts/install-test.sh build

scripts/build.sh build-asan -DHD_WERROR=ON -DHD_CORE_ONLY=ON -DHD_SANITIZE=ON -DHD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# Every reader of outside bytes under the fuzzer for ten seconds: the targets keep building and
# their properties keep holding as the code changes. Longer runs: scripts/fuzz.sh SECONDS.
scripts/fuzz.sh 10
