#!/usr/bin/env bash
# QuillonCamera.exe end to end under Wine: a host program installs it into a game folder
# through the hosted protocol; the game simulator, for builds 1 to 3, loads the installed
# Hooks.asi, which loads the installed GUI.vt and Vantor.sp with the installed dictionary, font
# and Vantor.cfg: the change-view control switches first person on, Alt+B opens the menu
# (captured), a slider is dragged and Alt+B saves Vantor.cfg. The game's Vantor.cfg is written
# into the installed folder, then the uninstaller, driven the same way, leaves the folder byte for
# byte as it was.
#   e2e_wine_test.sh <QuillonCamera.exe> <i686 build folder> <wine-run.sh> <scratch>
set -euo pipefail
installer="$1"; win32="$2"; wine_run="$3"; scratch="$4"
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/private_display.sh"
win() { echo "Z:$(echo "$1" | tr '/' '\\')"; }
tree() { (cd "$1" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
check="$win32/tests/hosted/host_check.exe"
launcher="$win32/ingame/launcher.exe"
fail=0

private_display_start "$scratch"

game="$scratch/GTA San Andreas"
mkdir -p "$game/Halvorn" "$game/DATA/FONTS"
printf 'game' >"$game/gta_sa.exe"
printf 'a font of the game\n' >"$game/DATA/FONTS/fonts.txd"
before="$(tree "$game")"

echo "== hosted install"
out="$("$wine_run" "$check" host "$(win "$installer")" "$(win "$game")\\" "Quillon test host" 2>&1 | tr -d '\r')" ||
  { code=$?; echo "$out"; [ "$code" -eq 77 ] && exit 77; exit 1; }
echo "$out"
grep -qF "installer exit 0" <<<"$out" || { echo "FAIL: the install did not end well"; exit 1; }
for file in Hooks.asi GUI.vt Vantor.sp Vantor.cfg MODELS/Vantor.txd DATA/FONTS/vt_font.TXD \
            DATA/FONTS/vt_font.DAT; do
  [ -s "$game/$file" ] || { echo "FAIL: $file was not installed"; fail=1; }
done

# The scenario's frames: 2 change-view, 5-6 Alt+B held (captured at 6), 7 the cursor onto the
# left "Offset X" knob, 8-10 press, drag and release, 11 Alt+B closes and saves.
for version in 1 2 3; do
  echo "== the simulated game, build $version, on the installed files"
  args=(--version "$version" --camera --frames 14 --act 2:view
        --input 5:0,0,0,18+66 --input 6:0,0,0,18+66 --input 7:0,130.4,241.6
        --input 8:1,0,0 --input 9:1,16,0 --input 10:0,0,0 --input 11:0,0,0,18+66
        --png "6=$(win "$scratch/menu_v$version.png")")
  for file in Hooks.asi GUI.vt Vantor.sp Vantor.cfg 'MODELS\Vantor.txd' 'DATA\FONTS\vt_font.TXD' \
              'DATA\FONTS\vt_font.DAT'; do
    args+=(--file "$file=$(win "$game")\\$file")
  done
  args+=(--asi Hooks.asi)
  (cd "$win32/ingame" && "$wine_run" "$launcher" "${args[@]}") >"$scratch/report_v$version.json" \
    2>"$scratch/launcher_v$version.log" || true
  python3 - "$scratch/report_v$version.json" "$game/Vantor.cfg" "$scratch/menu_v$version.png" <<'PY' || fail=1
import json, os, sys
report_path, cfg_path, png = sys.argv[1:]
text = open(report_path, encoding="utf-8", errors="replace").read()
report = json.loads(text[text.index("{"):])
problems = []
if "error" in report:
    problems.append("error: %s" % report["error"])
camera = report.get("camera", {})
if len(report.get("plugins", [])) != 2:
    problems.append("plugins: %s" % report.get("plugins"))
frames = camera.get("frames", [])
if len(frames) < 12 or frames[3].get("patches") != "on":
    problems.append("first person did not come on")
installed = open(cfg_path, "rb").read().hex().upper()
if camera.get("cfg_after_load", "").upper() != installed:
    problems.append("the installed Vantor.cfg was not the one loaded")
if camera.get("cfg_at_end", "").upper() in ("", installed):
    problems.append("the slider did not change Vantor.cfg")
if not os.path.getsize(png) if os.path.exists(png) else True:
    problems.append("no picture of the menu")
for p in problems:
    print("FAIL: build %s: %s" % (report_path[-6], p))
sys.exit(1 if problems else 0)
PY
done

# The game saves the camera's settings into the game folder while it runs.
printf 'settings the menu saved\n' >"$game/Vantor.cfg"

echo "== hosted uninstall"
uninstaller="$game/Halvorn/Uninstall $(basename "$installer")"
out="$("$wine_run" "$check" host "$(win "$uninstaller")" "$(win "$game")\\" "Quillon test host" hm- 2>&1 | tr -d '\r')" || true
echo "$out"
grep -qF "installer exit 0" <<<"$out" || { echo "FAIL: the uninstall did not end well"; fail=1; }
rm -f "$uninstaller"  # a hosted uninstaller leaves itself to its host
after="$(tree "$game")"
if [ "$before" != "$after" ]; then
  echo "FAIL: the game folder differs after the uninstall"
  diff <(echo "$before") <(echo "$after") || true
  fail=1
fi
exit $fail
