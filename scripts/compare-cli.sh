#!/usr/bin/env bash
# Runs the same commands with two builds of hd15x5-cli on the same generated histories and
# compares what they print, their exit statuses and every file they leave in the data folder.
# A change that should keep the program's behaviour must leave no difference:
#   scripts/compare-cli.sh OLD/hd15x5-cli NEW/hd15x5-cli [DRAWS...]
# Times ("用时") and the slips' making time are the only parts left out of the comparison.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(300 1500 10000)
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
made_at=$(printf '制单时间' | iconv -f UTF-8 -t GBK)

# One session of commands on a copy of the prepared folder, everything it prints in $out.
session() {
  local cli=$1 dir=$2 draws=$3 out=$4
  cp -r "$work/base-$draws" "$dir"
  run() {
    local status=0
    printf '$ %s\n' "$*" >>"$out"
    "$cli" --dir "$dir" "$@" >>"$out" 2>&1 || status=$?
    printf '[exit %d]\n' "$status" >>"$out"
  }
  run sample --draws "$draws" --seed 7 --force
  run stats --n 5 --threads 2
  run stats --n 1
  run detail "★全部形态"
  local rows="$dir/rows.txt"
  "$cli" --dir "$dir" detail "★全部形态" >"$rows" 2>/dev/null || true
  local forms
  # awk reads to the end: no reader stops early and breaks the pipe under pipefail.
  forms=$(cut -d'|' -f2 "$rows" | awk 'NR % 250 == 1 && ++n <= 8')
  while IFS= read -r form; do
    [ -n "$form" ] || continue
    run detail "$form"
  done <<<"$forms"
  local line form item legend
  for n in 1 40 400; do
    line=$(sed -n "${n}p" "$rows")
    [ -n "$line" ] || continue
    form=$(cut -d'|' -f2 <<<"$line")
    item=$(cut -d'|' -f3 <<<"$line")
    legend=$(cut -d'|' -f8 <<<"$line")
    run match --form "$form" --item "$item"
    run chart --legend "$legend"
    run slip --form "$form" --item "$item"
  done
  run verify
  run custom --numbers "03 07 11 " --range 1-2
  run custom --numbers "01 02 03" --range 2-5
  run slip --own "03 " "05 07 09 11 13 "
  run slip --own "" "01 02 03 04 05 06 "
  local slips
  local made
  made=$({ grep -a '单.*\.t$' "$out" || true; } | awk 'NR <= 2')
  slips=$(xargs -r -n1 basename <<<"$made" | sed 's/\.t$//')
  # shellcheck disable=SC2086
  [ -z "$slips" ] || run merge --range 1-2 $slips
  while IFS= read -r slip; do
    [ -n "$slip" ] && run prize "$slip"
  done <<<"$slips"
  run wheel --numbers "01 02 03 04 05 06 07 08" --hit 4 --keep 3 --seconds 0.2
  run backtest --last 12 --n 1
  run export "$dir/export.csv"
  run add "2001001 01 02 03 04 05 "
  printf '2099001 01 02 03 04 05\n2099002 01 02 03 04 99\nnonsense\n' >"$dir/import.txt"
  run import "$dir/import.txt"
  # Refusals and bad arguments.
  run stats --n abc
  run detail "没有这个形态"
  run custom --numbers "03 03 " --range 1-2
  run match --form "x" --item "y"
  run prize "没有这张单"
  run wheel --numbers "01 02" --hit 2 --keep 2
  run backtest --last 0
  # What the folder holds afterwards, file by file.
  (cd "$dir" && find . -type f ! -name rows.txt ! -name '*.lock' | LC_ALL=C sort | while IFS= read -r f; do
    printf '== %s\n' "$f"
    { grep -av "$made_at" "$f" || true; } | sed "s#$dir#DIR#g" | md5sum
  done) >>"$out"
  sed -i -e "s#$dir#DIR#g" -e 's/用时：.*/用时：T/' "$out"
}

status=0
for draws in "${sizes[@]}"; do
  # The random orderings 随1..随10 are made once per folder at random: both builds get the same.
  "$old" --dir "$work/base-$draws" sample --draws "$draws" --seed 7 >/dev/null
  "$old" --dir "$work/base-$draws" stats >/dev/null
  session "$old" "$work/old-$draws" "$draws" "$work/old-$draws.out" &
  session "$new" "$work/new-$draws" "$draws" "$work/new-$draws.out"
  wait
  if diff -u "$work/old-$draws.out" "$work/new-$draws.out" >"$work/diff-$draws"; then
    echo "$draws draws: the same ($(grep -c '^\$ ' "$work/new-$draws.out") commands)"
  else
    echo "$draws draws: DIFFERENT"
    head -60 "$work/diff-$draws"
    status=1
  fi
done
exit $status
