#!/usr/bin/env bash
# Takes the README's screenshot: the program on a temporary folder with a generated history,
# after one statistics run made in the window, and as a second picture the trend chart of one
# of its rows; both under Xvfb.
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG] [CHART_PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
out=${2:-$root/assets/screenshot.png}
chart=${3:-$root/assets/screenshot-chart.png}
export LANG=C.UTF-8

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data/hd15x5"
cp -r "$build/app/music" "$dir/"
mkdir -p "$dir/data/CPdata"
cp "$build/app/data/CPdata/"*.jpg "$dir/data/CPdata/"

gbk() { iconv -f UTF-8 -t GBK; }
printf '[system]\r\nuser=演示\r\n' | gbk >"$dir/data/SheZhi.ini"
# A normal window filling the 1600 × 900 screen, the ball panel shown, N = 3.
printf '[s]\r\nw=0|0|0|24000|13500\r\nc1=1\r\nf3=18800|6400\r\nt3=3\r\n' | gbk >"$dir/data/hd15x5/sz.ini"
"$build/hd15x5-cli" --dir "$dir" sample --draws 1500 --seed 15 >/dev/null

xvfb-run -a -s "-screen 0 1600x900x24" "$build/hd15x5-screenshot" "$dir" "$out" "$chart"
echo "screenshots: $out $chart"
