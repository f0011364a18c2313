#!/usr/bin/env bash
# Sets everything up, builds and starts the program. With no display it starts under Xvfb.
# The program keeps its data beside itself (build/app); a sample history is made on first run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh build

app="$root/build/app"
if [ -x "$app/hd15x5" ]; then
  if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    exec xvfb-run -a "$app/hd15x5" "$@"
  fi
  exec "$app/hd15x5" "$@"
fi

# Until the desktop program is built: the command-line front end on a sample history.
mkdir -p "$app"
"$root/build/hd15x5-cli" --dir "$app" sample --draws 1500
exec "$root/build/hd15x5-cli" --dir "$app" stats
