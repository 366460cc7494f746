#!/usr/bin/env bash
# The model picker of the real installer under Wine: an installer whose package carries a model
# catalogue and an archive import is started, its "Change" button opens the picker (captured).
# The skin model, with no Skin Selector archive in the game, brings up the warning box with its
# link over the picker (captured) and changes nothing; a click on another model closes the
# picker, and the install puts the mod's file into the game's
# archive under the chosen model's name (read back with the project's archive reader). The
# written uninstaller then restores the archive byte for byte (as it stood when the install began).
# With a scale (percent) it runs on a display of that DPI, where every window comes up scaled.
#   picker_wine_test.sh <Quillon.exe> <quillon-pack.exe> <picker_check.exe> <wine-run> <scratch> <64-bit> [scale]
set -euo pipefail
stub="$1"; pack="$2"; check="$3"; wine_run="$4"; scratch="$5"; win64="${6:-OFF}"
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/installer_fixture.sh"
scale_display "${7:-100}"
# Client coordinates (the windows have no frame): the install button and the welcome page's
# "Change" button (installer/app/pages: the model frame's button), and the models of the
# picker's first row (left margin 60; below the tabs at 110, 28 high, and the first row's margin
# of 29; the pictures are 128 x 96, 60 apart). The page lists the skin model first, then the
# others by name: Skin, Banshee, Cheetah.
button_x=701; button_y=563
change_x=650; change_y=320
model_y=215
skin_x=124; cheetah_x=500

for tool in xdotool import Xvfb; do
  command -v "$tool" >/dev/null || { echo "skipped on this host: $tool is missing"; exit 77; }
done
# The display first: the probe starts the prefix's Wine server and desktop, and a desktop made
# without a display would take every later window of this run with it.
private_display_start "$scratch"
scale_prefix
"$wine_run" --can-run "$check" || exit 77
"$wine_run" "$check" > /dev/null 2>&1 || true
fail=0

mod="$scratch/mod"
mkdir -p "$mod/files" "$mod/pictures"
run_check() { "$wine_run" "$check" "$@" 2>&1 | tr -d '\r'; }
run_check picture "$(win "$mod/pictures/400.png")" c8452e >/dev/null
run_check picture "$(win "$mod/pictures/401.png")" e0b530 >/dev/null
run_check picture "$(win "$mod/pictures/402.png")" 3a8ee6 >/dev/null
run_check picture "$(win "$mod/pictures/43948.png")" 52b86a >/dev/null
# The mod's file: one sector of its own pattern, cut from an archive made for the purpose, so
# the archive reader's hash of the imported entry can be expected exactly.
run_check archive "$(win "$scratch/mod-entry.img")" infernus.dff=M >/dev/null
tail -c 2048 "$scratch/mod-entry.img" > "$mod/files/infernus.dff"
mod_hash="$(run_check list "$(win "$scratch/mod-entry.img")" | awk '{print $3}')"
cat > "$mod/manifest.json" <<'JSON'
{
  "mod": {"name": "Picker test mod", "type": 1, "number": 4713, "game": 2, "published": false,
          "description": "A car for the Infernus that may go in place of another car."},
  "tags": [{"number": 10, "value": 400}],
  "models": {
    "pages": [
      {"kind": 1, "captions": {"en": "All cars", "ru": "All cars", "de": "Alle Autos"},
       "models": [
         {"number": 400, "picture": "pictures/400.png", "names": {"en": "Infernus"},
          "files": ["infernus.dff", "null"]},
         {"number": 401, "picture": "pictures/401.png", "names": {"en": "Cheetah"},
          "files": ["cheetah.dff", "null"]},
         {"number": 402, "picture": "pictures/402.png", "names": {"en": "Banshee"},
          "files": ["banshee.dff", "null"]},
         {"number": 43948, "picture": "pictures/43948.png", "names": {"en": "Skin"},
          "files": ["null", "null"]}]}]
  },
  "actions": [
    {"import": [{"source": "files/infernus.dff", "archive": "models/gta3.img"}]}
  ]
}
JSON
installer="$scratch/PickerMod.exe"
pack_installer "$mod/manifest.json" "$installer"

game="$scratch/game"
lay_out_game "$game"
archive="$game/models/gta3.img"
run_check archive "$(win "$archive")" infernus.dff=I cheetah.dff=C banshee.dff=B >/dev/null
game_win="$(win "$game")\\"
# The uninstaller's name carries the model the mod replaced.
uninstaller="$game/Halvorn/Uninstall(Cheetah)PickerMod.exe"
"$wine_run" reg add 'HKLM\SOFTWARE\Halvorn\GTA San Andreas' /v AutoPath /t REG_SZ \
  /d "$game_win" /f "/reg:$view" >/dev/null 2>&1
"$wine_run" reg add 'HKCU\Halvorn' /v Language /t REG_SZ /d EN /f >/dev/null 2>&1

window=""; program=""
capture() { import -window "$1" "$scratch/$2.png" 2>/dev/null || { echo "FAIL: capture $2"; fail=1; }; }
click() { xdotool mousemove --window "$1" "$(at_scale "$2")" "$(at_scale "$3")" click 1; }

echo "== install, choosing the Cheetah in the picker"
start_program "$installer" "Picker test mod" || { echo "FAIL"; exit 1; }
capture "$window" welcome
# Once the window is up the archive carries the installer's lasting marker entry; the install
# starts from the archive as it is now, and the uninstall returns to it.
cp "$archive" "$scratch/gta3-before.img"
before="$(run_check list "$(win "$archive")")"
echo "archive before:"; echo "$before"
click "$window" "$change_x" "$change_y"
picker="$(find_window TfrmRPM)"
if [ -z "$picker" ]; then
  echo "FAIL: the Change button opened no picker"
  exit 1
fi
sleep 1
capture "$picker" picker
click "$picker" "$skin_x" "$model_y"
box="$(find_window 'Attention!')"
if [ -z "$box" ]; then
  echo "FAIL: the skin model without the Skin Selector archive brought up no warning box"
  fail=1
else
  sleep 0.5
  capture "$box" skin-warning
  xdotool search --onlyvisible --name '^TfrmRPM$' >/dev/null 2>&1 ||
    { echo "FAIL: the picker closed under the warning box"; fail=1; }
  # Ok sits centred at the box's foot (16 pixels of margin, a 36-pixel button).
  eval "$(xdotool getwindowgeometry --shell "$box")"
  click "$box" "$(( WIDTH * 100 / scale / 2 ))" "$(( HEIGHT * 100 / scale - 34 ))"
  window_closes 'Attention!' || { echo "FAIL: Ok did not close the warning box"; fail=1; }
fi
click "$picker" "$cheetah_x" "$model_y"
window_closes TfrmRPM || { echo "FAIL: the picker stayed open after a model was chosen"; fail=1; }
sleep 0.5
capture "$window" welcome-chosen
click "$window" "$button_x" "$button_y"
for _ in $(seq 1 300); do [ -f "$uninstaller" ] && break; sleep 0.2; done
sleep 3
capture "$window" finish
click "$window" "$button_x" "$button_y"
wait_for_program_end
[ "$ended" -eq 0 ] || { echo "FAIL: installer exit $ended"; fail=1; }

after="$(run_check list "$(win "$archive")")"
echo "archive after the install:"; echo "$after"
line_of() { echo "$after" | awk -v n="$1" 'tolower($1) == n'; }
[ "$(line_of cheetah.dff | awk '{print $3}')" = "$mod_hash" ] ||
  { echo "FAIL: cheetah.dff does not hold the mod's file"; fail=1; }
[ "$(line_of infernus.dff)" = "$(echo "$before" | awk 'tolower($1) == "infernus.dff"')" ] ||
  { echo "FAIL: infernus.dff changed although another model was chosen"; fail=1; }
[ "$(line_of banshee.dff)" = "$(echo "$before" | awk 'tolower($1) == "banshee.dff"')" ] ||
  { echo "FAIL: banshee.dff changed"; fail=1; }
[ -f "$uninstaller" ] || { echo "FAIL: no uninstaller named after the Cheetah"; ls "$game/Halvorn"; fail=1; }

echo "== uninstall"
if [ -f "$uninstaller" ]; then
  start_program "$uninstaller" "Picker test mod" && {
    capture "$window" uninstall
    click "$window" "$button_x" "$button_y"
    sleep 5
    capture "$window" uninstalled
    click "$window" "$button_x" "$button_y"
    wait_for_program_end
    [ "$ended" -eq 0 ] || { echo "FAIL: uninstaller exit $ended"; fail=1; }
  }
  # Every entry comes back as it was; the archive's mark, written when the run started, stays.
  restored="$(run_check list "$(win "$archive")")"
  if [ "$(grep -v '^hvn\.dff ' <<<"$restored")" = "$before" ]; then
    echo "the archive's entries are as they were"
  else
    echo "FAIL: the archive differs after the uninstall"
    echo "$restored"
    fail=1
  fi
fi

echo "captures in $scratch:"
ls "$scratch"/*.png
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
