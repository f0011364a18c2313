#!/usr/bin/env bash
# Sets everything up, builds and starts the program. With no display it starts under Xvfb.
# The program keeps its data beside itself (build/app).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh build

app="$root/build/app"
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a "$app/hd15x5" "$@"
fi
exec "$app/hd15x5" "$@"
