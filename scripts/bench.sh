#!/usr/bin/env bash
# Speed of the statistics run, the 胆3拖6 detail view and the banker/drag cache.
#
#   scripts/bench.sh [BASELINE_CLI]
#
# Builds the Release programs in build-bench, runs the benchmark cases of bench/run_speed_bench
# and, given the hd15x5-cli of another build, times the same commands as whole processes for
# both on one generated 10,000-draw history, alternating the two, and prints each median, the
# ratios and each program's peak memory. RUNS (default 5) sets the runs per command; BUILD_DIR
# (default build-bench) the build folder; SKIP_CASES=1 times the whole processes alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${BUILD_DIR:-build-bench}"
runs=${RUNS:-5}
baseline=${1:-}
if [[ -n "$baseline" && ! -x "$baseline" ]]; then
    echo "bench.sh: $baseline is not a program" >&2
    exit 2
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHD_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target hd15x5-cli run_speed_bench -j "$(nproc)" >/dev/null
cli="$build/hd15x5-cli"

if [[ -z "${SKIP_CASES:-}" ]]; then
    echo "== benchmark cases (in-process) =="
    "$build/run_speed_bench" --benchmark_min_time=1
fi
[[ -z "$baseline" ]] && exit 0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# One history and one set of random orderings for both programs: the first 9,999 draws for
# the cache's run before, then all 10,000. A sample ends today, so the shorter history is the
# longer one less its newest draw: the store's last ten digits before the closing CR LF.
mkdir -p "$scratch/before/data/CPdata" "$scratch/template"
"$cli" --dir "$scratch/template" sample --draws 10000 --seed 11 >/dev/null
store=data/CPdata/hd15x5data.h
{ head -c -12 "$scratch/template/$store"; printf '\r\n'; } >"$scratch/before/$store"
"$cli" --dir "$scratch/template" stats --no-cache >/dev/null
mkdir -p "$scratch/before/data/hd15x5"
cp "$scratch/template/data/hd15x5/sz.ini" "$scratch/before/data/hd15x5/"
for who in new old; do
    cp -r "$scratch/template" "$scratch/$who"
    program=$cli
    [[ $who == old ]] && program=$baseline
    # The warm cache: what this program keeps after a run on one draw fewer.
    rm -rf "$scratch/warm-$who" && cp -r "$scratch/before" "$scratch/warm-$who"
    "$program" --dir "$scratch/warm-$who" stats --n 1 >/dev/null
    cp "$scratch/warm-$who/data/增量.ini" "$scratch/cache-$who.ini"
done

# time_once WHO CASE: one run of a case; appends "seconds kilobytes" to $scratch/WHO-CASE.
time_once() {
    local who=$1 case=$2 program=$cli
    [[ $who == old ]] && program=$baseline
    local dir="$scratch/$who" cache="$scratch/$who/data/增量.ini"
    local -a args
    case $case in
        n1) args=(stats --n 1 --no-cache) ;;
        n10) args=(stats --n 10 --no-cache) ;;
        detail) args=(detail 胆3拖6 --n 1) ;;
        cold) rm -f "$cache"; args=(stats --n 1) ;;
        warm) cp "$scratch/cache-$who.ini" "$cache"; args=(stats --n 1) ;;
    esac
    # Wall time to the microsecond from the clock, peak memory from the kernel's accounting.
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$scratch/time" "$program" --dir "$dir" "${args[@]}" >/dev/null
    end=$(date +%s%N)
    echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }') $(cat "$scratch/time")" \
        >>"$scratch/$who-$case"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { cut -d' ' -f1 "$scratch/$1-$2" | median; }
peak_mb() { cut -d' ' -f2 "$scratch/$1-$2" | sort -n | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }

cases=(n1 n10 detail cold warm)
for case in "${cases[@]}"; do
    time_once new "$case"  # warm-up of each, not counted
    time_once old "$case"
    rm -f "$scratch/new-$case" "$scratch/old-$case"
    for ((i = 0; i < runs; i++)); do
        time_once new "$case"
        time_once old "$case"
    done
done

echo
echo "== whole process, median of $runs, alternating with $baseline =="
printf '%-38s %10s %10s %8s %12s %12s\n' case "new s" "old s" "old/new" "new peak MB" "old peak MB"
describe() {
    case $1 in
        n1) echo "stats --n 1 --no-cache" ;;
        n10) echo "stats --n 10 --no-cache" ;;
        detail) echo "detail 胆3拖6 --n 1" ;;
        cold) echo "stats --n 1, no cache file (cold)" ;;
        warm) echo "stats --n 1, warm cache + 1 new draw" ;;
    esac
}
for case in "${cases[@]}"; do
    new=$(seconds new "$case")
    old=$(seconds old "$case")
    printf '%-38s %10s %10s %8s %12s %12s\n' "$(describe "$case")" "$new" "$old" \
        "$(awk -v a="$old" -v b="$new" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" \
        "$(peak_mb new "$case")" "$(peak_mb old "$case")"
done
for who in new old; do
    awk -v w="$(seconds "$who" warm)" -v c="$(seconds "$who" cold)" -v who="$who" \
        'BEGIN { printf "%s: warm cache run / cold run = %.2f\n", who, (c > 0 ? w / c : 0) }'
done
