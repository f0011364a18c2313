#!/usr/bin/env bash
# Checks an installed copy without touching the system: installs a build into a temporary
# DESTDIR under /usr, checks its files and desktop entry, runs the installed programs (the CLI
# from a read-only bin/ with a temporary HOME: its data must land in the user's data folder),
# then builds the Debian package and looks inside it.
# Usage: scripts/install-test.sh [BUILD_DIR]   (a built folder; default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >/dev/null
usr=$tmp/root/usr
[ "$(ls "$tmp/root")" = usr ] || fail "files outside /usr: $(ls "$tmp/root")"
for file in bin/hd15x5 bin/hd15x5-cli share/applications/hd15x5.desktop \
  share/icons/hicolor/48x48/apps/hd15x5.png share/icons/hicolor/256x256/apps/hd15x5.png \
  share/icons/hicolor/scalable/apps/hd15x5.svg share/hd15x5/music/ok.wav \
  share/hd15x5/data/CPdata/ball.jpg share/hd15x5/data/CPdata/ball1.jpg; do
  [ -f "$usr/$file" ] || fail "not installed: $file"
done
if [ -e "$build/app/Update" ]; then [ -x "$usr/bin/Update" ] || fail "not installed: bin/Update"; fi
desktop-file-validate "$usr/share/applications/hd15x5.desktop" || fail "desktop entry not valid"

version=$(sed -n 's/^project(hd15x5 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$("$usr/bin/hd15x5-cli" --version)" = "hd15x5-cli $version" ] || fail "hd15x5-cli --version"
[ "$("$usr/bin/hd15x5" --version)" = "hd15x5 $version" ] || fail "hd15x5 --version"
for program in hd15x5 hd15x5-cli; do
  # Captured first: a reader that stops at its first match would cut the program off mid-write.
  help=$("$usr/bin/$program" --help) || fail "$program --help exited $?"
  grep -q "^Usage: $program" <<<"$help" || fail "$program --help"
  status=0
  "$usr/bin/$program" --no-such-option >/dev/null 2>"$tmp/err" || status=$?
  [ $status = 2 ] && grep -q "^Usage: $program" "$tmp/err" || fail "$program --no-such-option"
done

# Data of an installed copy goes to ~/.local/share/hd15x5, never beside the program.
chmod a-w "$usr/bin"
HOME=$tmp/home env -u XDG_DATA_HOME "$usr/bin/hd15x5-cli" sample --draws 20 >/dev/null
[ -s "$tmp/home/.local/share/hd15x5/data/CPdata/hd15x5data.h" ] || fail "no sample in ~/.local/share"
[ ! -e "$usr/bin/data" ] || fail "data written beside the installed program"

# The package: dependencies computed from the programs, nothing outside /usr.
cpack -G DEB -B "$tmp/package" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(echo "$tmp"/package/hd15x5_*.deb)
[ -f "$deb" ] || fail "no .deb made"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "libqt6widgets6 not among the dependencies: $depends"
# Opened at run time, so named by hand: the library scan cannot see them.
for opened in libcurl4 libssl3; do
    [[ $depends == *"$opened"* ]] || fail "$opened not among the dependencies: $depends"
done
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "package files outside /usr: $outside"
echo "install test: passed ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
