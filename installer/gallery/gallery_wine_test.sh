#!/usr/bin/env bash
# Shows the gallery under Wine on a private X display, moves and clicks with xdotool, captures
# the window after each step and compares every capture with the native drawing of the same
# window after the same steps (areas with text left out); each step must also change the part
# of the window it acts on.
#   gallery_wine_test.sh <quillon-gallery.exe> <wine-run> <render tool> <compare tool> <scratch>
set -euo pipefail
gallery="$1"; wine_run="$2"; render="$3"; compare="$4"; scratch="$5"
for tool in "$render" "$compare"; do
  if [ ! -x "$tool" ]; then echo "FAIL: missing native tool $tool (build the native tree)"; exit 1; fi
done
rm -rf "$scratch"
mkdir -p "$scratch"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/private_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../ui/testing/show_for_capture.sh"
private_display_start "$scratch"

show_for_capture gallery "$scratch" "$wine_run" "$gallery" --still
gallery_pid=$shown_pid
echo "gallery window at $wx,$wy size ${ww}x$wh"

fail=0
events=()
step=0
# step <name> <area x,y,w,h that must change> <native events...> -- <xdotool commands...>
step() {
  local name="$1" area="$2"; shift 2
  local native=()
  while [ "$1" != "--" ]; do native+=("$1"); shift; done
  shift
  "$@"
  sleep 0.8
  events+=("${native[@]}")
  step=$((step + 1))
  local cap="$scratch/$step-capture.png" nat="$scratch/$step-native.png" ign="$scratch/$step-ignore.png"
  "$render" "$nat" "$ign" "${events[@]}"
  echo "== $name"
  # A busy machine may repaint late: look again a few times before calling it a difference.
  local agreed=0
  for _ in 1 2 3 4 5 6 7 8; do
    import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$cap"
    if "$compare" same "$cap" "$nat" "$ign"; then agreed=1; break; fi
    sleep 0.5
  done
  if [ $agreed -eq 0 ]; then echo "FAIL: $name: the capture differs from the native drawing"; fail=1; fi
  if [ "$area" != "-" ] && ! "$compare" differ "$scratch/$((step - 1))-capture.png" "$cap" "$area"; then
    echo "FAIL: $name: nothing changed at $area"; fail=1
  fi
}
at() { echo "$((wx + $1)) $((wy + $2))"; }
move() { xdotool mousemove $(at "$1" "$2"); }

# The pointer starts outside the window.
xdotool mousemove 1 1
sleep 0.5
step "at rest" - -- true
step "mouse over the install button" 24,106,140,36 move:90,124 -- move 90 124
step "check box clicked (checked, mouse over)" 24,230,20,20 \
  move:33,239 down:33,239 up:33,239 -- sh -c "xdotool mousemove $(at 33 239) && xdotool click 1"
step "slider thumb dragged" 898,416,16,72 \
  move:906,425 down:906,425 drag:906,450 drag:906,470 up:906,470 -- \
  sh -c "xdotool mousemove $(at 906 425) mousedown 1 && sleep 0.2 && xdotool mousemove $(at 906 450) && sleep 0.2 && xdotool mousemove $(at 906 470) && sleep 0.2 && xdotool mouseup 1"
step "mouse over the close button" 1049,16,34,32 move:1066,32 -- move 1066 32
step "pressed on the close button" 1049,16,34,32 move:1066,32 down:1066,32 -- \
  sh -c "xdotool mousedown 1"
# Release outside: no click, the window stays.
xdotool mousemove 1 1 mouseup 1
sleep 0.5
if ! kill -0 "$gallery_pid" 2>/dev/null; then echo "FAIL: a press released outside closed the window"; fail=1; fi

# Dragged by its background, the window moves with the pointer: the capture at the new place
# matches the drawing.
drag="xdotool mousemove $(at 600 590) mousedown 1 && sleep 0.2 && xdotool mousemove $(at 615 600) && sleep 0.2 && xdotool mousemove $(at 630 610) && sleep 0.2 && xdotool mouseup 1"
wx=$((wx + 30)); wy=$((wy + 20))
step "window dragged by its background" - move:600,590 down:600,590 up:600,590 -- sh -c "$drag"

# Escape closes the window (after its fade).
xdotool mousemove $(at 600 580) click 1
xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$gallery_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$gallery_pid" 2>/dev/null; then echo "FAIL: Escape did not close the gallery"; fail=1; fi
private_display_pids=()
[ $fail -eq 0 ] && echo "gallery: all steps agree"
exit $fail
