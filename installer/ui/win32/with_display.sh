#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb display of its own (Wine needs one for
# windows and the clipboard), then stops the display and the command's wineserver.
set -euo pipefail
scratch="$(mktemp -d)"
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
  WINEPREFIX="${QUILLON_WINEPREFIX:-}" wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 1 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$scratch/display")"
"$@"
