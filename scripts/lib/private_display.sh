# Sourced by scripts and tests that show windows under Wine: gives them a private Xvfb display
# of their own, so parallel runs and a desktop session never share windows or the clipboard.
#   private_display_start <folder>   starts Xvfb (its display number and log in <folder>), exports
#                                    DISPLAY and stops everything on exit; the screen is 1280 x 800
#                                    unless QUILLON_DISPLAY_SIZE says otherwise ("1920x1200")
#   private_display_pids+=(<pid>)    programs to end before the display goes
#   private_display_stop             ends those programs, the prefix's wineserver and Xvfb

private_display_pids=()
private_display_xvfb=""

private_display_stop() {
  local pid
  for pid in "${private_display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  private_display_pids=()
  WINEPREFIX="${QUILLON_WINEPREFIX:-}" wineserver -k 2>/dev/null || true
  if [ -n "$private_display_xvfb" ]; then kill "$private_display_xvfb" 2>/dev/null || true; fi
  private_display_xvfb=""
}

private_display_start() {
  local folder="$1"
  # Xvfb picks a free display itself and writes its number to this descriptor.
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 "${QUILLON_DISPLAY_SIZE:-1280x800}x24" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
  private_display_xvfb=$!
  trap private_display_stop EXIT
  for _ in $(seq 1 50); do [ -s "$folder/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$folder/display")"
}
