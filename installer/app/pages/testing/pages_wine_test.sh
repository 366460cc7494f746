#!/usr/bin/env bash
# Shows each sample page of the main window under Wine on a private X display, captures it and
# compares the capture with the native drawing of the same page (text, the native edit and
# wrapped text left out). On the welcome page a screenshot is opened in its viewer and closed.
#   pages_wine_test.sh <quillon-pages.exe> <wine-run> <render tool> <compare tool> <scratch>
set -euo pipefail
program="$1"; wine_run="$2"; render="$3"; compare="$4"; scratch="$5"
for tool in "$render" "$compare"; do
  if [ ! -x "$tool" ]; then echo "FAIL: missing native tool $tool (build the native tree)"; exit 1; fi
done
rm -rf "$scratch"
mkdir -p "$scratch"

source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/lib/private_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../../ui/testing/show_for_capture.sh"
private_display_start "$scratch"
xdotool mousemove 1 1

fail=0
for page in welcome progress finish failed; do
  show_for_capture "$page" "$scratch" "$wine_run" "$program" "$page"
  program_pid=$shown_pid
  cap="$scratch/$page-capture.png" nat="$scratch/$page-native.png" ign="$scratch/$page-ignore.png"
  "$render" "$page" "$nat" "$ign"
  agreed=0
  for _ in 1 2 3 4 5 6 7 8; do
    import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$cap"
    if "$compare" same "$cap" "$nat" "$ign"; then agreed=1; break; fi
    sleep 0.5
  done
  if [ $agreed -eq 0 ]; then echo "FAIL: $page: the capture differs from the native drawing"; fail=1
  else echo "== $page: the capture agrees with the native drawing"; fi
  if [ "$page" = welcome ]; then
    # The first screenshot opens in a viewer over the middle of the window (a 320 x 180
    # picture in its frame); its close button fades it out and the page is as before.
    xdotool mousemove $((wx + 950)) $((wy + 190)) click 1
    sleep 1.5
    xdotool mousemove 1 1
    sleep 0.3
    import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$scratch/viewer-open.png"
    if "$compare" differ "$cap" "$scratch/viewer-open.png" 400,220,290,160; then
      echo "== welcome: a screenshot opened in a viewer"
    else
      echo "FAIL: welcome: no viewer opened over the window"; fail=1
    fi
    xdotool mousemove $((wx + 547 + 170 - 10 - 30 + 17)) $((wy + 300 - 100 + 10 + 4 + 16)) click 1
    sleep 1.5
    xdotool mousemove 1 1
    sleep 0.3
    closed=0
    for _ in 1 2 3 4 5 6; do
      import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$scratch/viewer-closed.png"
      if "$compare" same "$scratch/viewer-closed.png" "$nat" "$ign"; then closed=1; break; fi
      sleep 0.5
    done
    if [ $closed -eq 1 ]; then echo "== welcome: the viewer closed"
    else echo "FAIL: welcome: the viewer did not close"; fail=1; fi
  fi
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  private_display_pids=()
done
exit $fail
