#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) from its seeds in fuzz/corpus and fails on the
# first finding, printing the input that shows it:  scripts/fuzz.sh [SECONDS]
# A finding is kept under build-fuzz/findings; run it again with build-fuzz/<target> FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
scripts/setup.sh

CC=clang CXX=clang++ scripts/build.sh build-fuzz -DHD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$root/build-fuzz/findings"
mkdir -p "$findings"
status=0
for target in build-fuzz/*_fuzz; do
  name=$(basename "$target")
  mkdir -p "$work/$name"
  log="$work/$name.log"
  # New inputs go to the scratch corpus; the checked-in seeds are only read.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$work/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    status=1
    echo "$name: FINDING"
    findings_text=$(grep -E "property broken|ERROR: |SUMMARY: |Test unit written" "$log" || true)
    if [ -n "$findings_text" ]; then sed -n 1,8p <<<"$findings_text"; else tail -20 "$log"; fi
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  printf '%-26s %10s runs %6s edges\n' "$name" "${runs:-?}" "${edges:-?}"
done
exit $status
