#!/bin/sh
# Runs a test program on an X server of its own: Xvfb with one screen of
# SIZE (as 1920x1080x24), on a display it picks itself (-displayfd), so that
# tests run side by side never share one.
# Usage: run_on_xvfb.sh SIZE PROGRAM [ARGUMENTS...]
set -eu
size=$1
shift
dir=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
# Blocks until the server writes its display number (or ends without one).
read -r display <"$dir/display" || true
if [ -z "${display:-}" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
