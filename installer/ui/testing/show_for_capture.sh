# Sourced by the Wine checks that compare a window with its native drawing, after
# scripts/lib/private_display.sh.
#   show_for_capture <name> <folder> <wine-run> <program.exe> [arguments...]
# Starts the program with "--status <file>" added, waits until it tells where its window is on
# the screen and sets shown_pid and wx wy ww wh. A program that ends first, or never comes up,
# fails the check (when the Wine wrapper cannot run the program here, its log, shown, says so on
# the line that makes ctest report the check as skipped).
show_for_capture() {
  local name="$1" folder="$2" wine_run="$3"; shift 3
  local status_unix="$folder/$name-status.txt" log="$folder/$name.log"
  local status_win
  status_win="Z:$(echo "$status_unix" | tr '/' '\\')"
  "$wine_run" "$@" --status "$status_win" >"$log" 2>&1 &
  shown_pid=$!
  private_display_pids=("$shown_pid")
  for _ in $(seq 1 600); do
    [ -s "$status_unix" ] && break
    if ! kill -0 "$shown_pid" 2>/dev/null; then
      local code=0
      wait "$shown_pid" || code=$?
      private_display_pids=()
      cat "$log"
      echo "FAIL: $name ended before showing its window (exit code $code)"
      exit 1
    fi
    sleep 0.2
  done
  if [ ! -s "$status_unix" ]; then echo "FAIL: $name did not come up"; cat "$log"; exit 1; fi
  read -r _ wx wy ww wh < "$status_unix"
}
