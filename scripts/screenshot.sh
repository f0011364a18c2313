#!/usr/bin/env bash
# Takes the README's screenshot: the program on a temporary folder with a generated history and
# one statistics run, under Xvfb. Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
out=${2:-$root/assets/screenshot.png}
export LANG=C.UTF-8

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data/hd15x5"
cp -r "$build/app/music" "$dir/"
mkdir -p "$dir/data/CPdata"
cp "$build/app/data/CPdata/"*.jpg "$dir/data/CPdata/"

gbk() { iconv -f UTF-8 -t GBK; }
printf '[system]\r\nuser=演示\r\n' | gbk >"$dir/data/SheZhi.ini"
# A normal window filling the 1600 × 900 screen, the ball panel shown.
printf '[s]\r\nw=0|0|0|24000|13500\r\nc1=1\r\nf3=18800|6400\r\nt3=3\r\n' | gbk >"$dir/data/hd15x5/sz.ini"

"$build/hd15x5-cli" --dir "$dir" sample --draws 1500 --seed 15 >/dev/null
"$build/hd15x5-cli" --dir "$dir" stats --n 3 >/dev/null
# The view the program restores: the run's rows under the two status texts.
rows=$(wc -l <"$dir/data/hd15x5/all")
last=$("$build/hd15x5-cli" --dir "$dir" detail "★全部形态" >/dev/null 2>&1; \
       iconv -f GBK -t UTF-8 "$dir/data/CPdata/hd15x5data.h" | tr -d '\r' | tail -1 | \
       awk -F= '{ printf "%s%03d", $1, (length($2)) / 10 }')
{
  printf '★统计截止期号：%s\r\n▲当前显示项目：全部形态 共%s条\r\n\r\n' "$last" "$rows" | gbk
  cat "$dir/data/hd15x5/all"
} >"$dir/data/hd15x5/data"

xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
  "$0" --appdir "$1" & pid=$!
  sleep 5
  /usr/bin/import -window root "$2"
  kill $pid' "$build/app/hd15x5" "$dir" "$out"
echo "screenshot: $out"
