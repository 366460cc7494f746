#!/usr/bin/env bash
# QuillonCamera.exe end to end under Wine, one scenario per game build. Each game folder holds
# the simulated game (the simulator's launcher as gta_sa.exe, with gamesim.dll beside it); the
# installer installs into it, the game runs there on the installed files (Hooks.asi, which loads
# GUI.vt and Vantor.sp, the dictionary, the font and Vantor.cfg): the change-view control
# switches first person on and Alt+B opens the menu (its picture: menu_v<build>.png here).
#   build 1: a host program installs through the hosted protocol; a slider is dragged and Alt+B
#            closes the menu, which saves Vantor.cfg; the uninstaller, hosted too, ends with 0
#            and leaves the saved Vantor.cfg, everything else as it was.
#   build 2: a player who has a Vantor.cfg of their own installs by clicking through the window
#            (the language picker, the game folder typed in, install, close); the menu saves as
#            in build 1; `quillon uninstall` takes the written uninstaller: exit 5, the saved
#            Vantor.cfg left and the player's own beside it as Vantor.cfg.original.
#   build 3: hosted install; the menu is opened and a slider dragged, but the game ends with the
#            menu open, so nothing is saved; the uninstaller, clicked through, ends with 0 and
#            the folder is byte for byte as it was.
# Wine starts are slow in the emulated test VM: one Wine process stays up for the whole run so
# that the prefix's services start once. Every Wine program writes to a file, never to a pipe:
# the services Wine starts keep the output of the program that started them open.
#   e2e_wine_test.sh <QuillonCamera.exe> <host_check.exe> <launcher.exe> <quillon.exe> <wine-run.sh> <scratch>
set -euo pipefail
installer="$1"; check="$2"; launcher="$3"; quillon="$4"; wine_run="$5"; scratch="$6"
win64=OFF
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/hosted/installer_fixture.sh"
ingame="$(dirname "$launcher")"
name="$(basename "$installer")"
caption="Quillon first-person camera"
shipped=(Vantor.sp Vantor.cfg GUI.vt Hooks.asi DATA/FONTS/vt_font.TXD DATA/FONTS/vt_font.DAT
         DATA/FONTS/vt_font.LICENSE.txt MODELS/Vantor.txd)
# The installer's buttons share one place in its frameless window (installer/app/pages/page_layout.h),
# the path field sits at the welcome page's path row, English is the language picker's second row.
button_x=701; button_y=563
path_x=300; path_y=440
english_x=14; english_y=40

[ -f "$installer" ] || { echo "FAIL: no $installer (the native tree builds it: scripts/build.sh)"; exit 1; }
"$wine_run" --can-run "$launcher" || exit $?

fail=0
problem() { echo "FAIL: $*"; fail=1; }
started=$(date +%s)
elapsed() { echo "[$(($(date +%s) - started)) s] $*" | tee -a "$scratch/steps.log"; }

private_display_start "$scratch"
# Under a loaded emulation Wine's desktop can take longer to come up than a program waits for it,
# and that program then has no windows. So one Wine program that needs no window starts the
# session (and the desktop) and waits for the whole run, keeping the session's services up; a
# host window is then made (for an installer that is not there) until one comes up, and a session
# whose desktop never comes is replaced once. Without a desktop there is nothing to test here.
desktop=0
for session in 1 2; do
  "$wine_run" "$check" wait 3600 >/dev/null 2>&1 &
  keeper=$!
  private_display_pids+=($keeper)
  sleep 20
  for attempt in 1 2; do
    WINEDEBUG=err+all "$wine_run" "$check" host 'Z:\nothing here.exe' 'Z:\' "Quillon warm-up" \
      >"$scratch/warm-up.log" 2>"$scratch/warm-up.err" || true
    grep -q "cannot start the installer" "$scratch/warm-up.log" && { desktop=1; break 2; }
    elapsed "Wine's desktop is not up (session $session, attempt $attempt)"
    sleep 10
  done
  kill "$keeper" 2>/dev/null || true
  WINEPREFIX="${QUILLON_WINEPREFIX:-}" wineserver -k 2>/dev/null || true
  sleep 2
done
if [ "$desktop" = 0 ]; then
  tail -n 5 "$scratch/warm-up.err"
  echo "skipped on this host: Wine's desktop did not come up in time (emulation too loaded)"
  exit 77
fi

# lay_out <folder>: the simulated game's folder.
lay_out() {
  mkdir -p "$1/DATA/FONTS" "$1/MODELS"
  cp "$launcher" "$1/gta_sa.exe"
  cp "$ingame/gamesim.dll" "$1/gamesim.dll"
  printf 'a font of the game\n' >"$1/DATA/FONTS/fonts.txd"
  printf 'a dictionary of the game\n' >"$1/MODELS/generic.txd"
}

# await_window <caption>: find_window, patient enough for a Wine start in the emulated test VM.
await_window() {
  local found=""
  for _ in 1 2 3; do
    found="$(find_window "$1")"
    [ -z "$found" ] || break
  done
  echo "$found"
}

# installed <folder>: the shipped files are in place, the DLLs this tree's own.
installed() {
  local file
  for file in "${shipped[@]}"; do [ -s "$1/$file" ] || problem "$file was not installed"; done
  for file in Hooks.asi GUI.vt Vantor.sp; do
    cmp -s "$ingame/$file" "$1/$file" ||
      problem "the installed $file is not this tree's (build the native tree again)"
  done
  [ -f "$1/Halvorn/Uninstall $name" ] || problem "no uninstaller in Halvorn"
}

# hosted <program> <folder> [hm-]: the program run by host_check as a host program does.
hosted() {
  local out code=0 log="$scratch/host-$(basename "$(dirname "$2")")-${3:-install}.log"
  "$wine_run" "$check" host "$(win "$1")" "$(win "$2")\\" "Quillon test host" ${3:-} >"$log" 2>&1 ||
    code=$?
  out="$(tr -d '\r' <"$log")"
  echo "$out"
  [ "$code" = 0 ] || problem "host_check ended with $code"
  local want
  for want in "code 20002" "installer window found visible 0" "code 40513" "installer exit 0"; do
    grep -qxF "$want" <<<"$out" || problem "hosted $(basename "$1"): no '$want'"
  done
}

# clicked <shot> <wait>: on the window of $program titled $caption, a person presses the button
# (install or uninstall), waits for the run (the function <wait>) and the finish page, and
# presses it again to close; the program's exit code in $ended. Captures: <shot>-welcome.png,
# <shot>-finish.png.
clicked() {
  local shot="$1"
  ended=""
  window="$(await_window "$caption")"
  [ -n "$window" ] || { problem "no window titled $caption"; return 1; }
  sleep 1.5  # the fade-in
  timeout 20 import -window "$window" "$scratch/$shot-welcome.png" 2>/dev/null || true
  xdotool mousemove --window "$window" "$button_x" "$button_y" click 1 || problem "no click"
  "$2"
  # The run page ignores the button; the finish page closes. Pressed until the program ends: the
  # last capture before a press is the finish page. A capture is bounded in time: import waits
  # for a click when its window has gone meanwhile.
  for _ in $(seq 1 60); do
    sleep 3
    kill -0 "$program" 2>/dev/null || break
    timeout 20 import -window "$window" "$scratch/$shot-finish.png" 2>/dev/null || true
    xdotool mousemove --window "$window" "$button_x" "$button_y" click 1 2>/dev/null || true
  done
  wait_for_program_end
}

# play <build> <folder> <saves: 1|0>: the game on the installed files. The frames: 2 change-view;
# 5-6 Alt+B held (captured at 6); 7 the cursor onto the left "Offset X" slider's knob; 8-10
# press, drag 20 units right, release; 11 Alt+B again closes the menu and saves Vantor.cfg (only
# when <saves>). The simulator's report is moved out of the game folder.
play() {
  local version="$1" game="$2" saves="$3"
  local args=(--run --version "$version" --camera --frames 14 --act 2:view
              --input 5:0,0,0,18+66 --input 6:0,0,0,18+66 --input 7:0,130.4,241.6
              --input 8:1,0,0 --input 9:1,16,0 --input 10:0,0,0
              --png "6=$(win "$scratch/menu_v$version.png")" --asi Hooks.asi)
  [ "$saves" = 0 ] || args+=(--input 11:0,0,0,18+66)
  [ -f "$game/Vantor.cfg" ] || { problem "build $version: no game to play: nothing was installed"; return; }
  local before_run
  before_run="$(tree "$game")"
  cp "$game/Vantor.cfg" "$scratch/installed_v$version.cfg"
  (cd "$game" && timeout 900 "$wine_run" "$game/gta_sa.exe" "${args[@]}") \
    >"$scratch/game_v$version.log" 2>&1 || problem "build $version: the game ended with $?"
  mv "$game/gamesim-report.json" "$scratch/report_v$version.json" 2>/dev/null ||
    { problem "build $version: the game left no report"; cat "$scratch/game_v$version.log"; return; }
  python3 - "$version" "$saves" "$scratch/report_v$version.json" "$game/Vantor.cfg" \
    "$scratch/installed_v$version.cfg" "$scratch/menu_v$version.png" "$(win "$game")\\" <<'PY' || fail=1
import json, os, struct, sys
version, saves, folder = int(sys.argv[1]), sys.argv[2] == "1", sys.argv[7]
report = json.load(open(sys.argv[3], encoding="utf-8"))
now, installed = open(sys.argv[4], "rb").read(), open(sys.argv[5], "rb").read()
problems = []
def want(ok, text):
    if not ok:
        problems.append(text)
want("error" not in report, "error: %s" % report.get("error"))
want(report.get("game_version") == version, "Hooks saw game %s" % report.get("game_version"))
want(report.get("game_folder") == folder, "the game ran in %s" % report.get("game_folder"))
want([(a.get("path"), a.get("loaded")) for a in report.get("asi", [])] == [("Hooks.asi", True)],
     "the ASI files loaded: %s" % report.get("asi"))
camera = report.get("camera", {})
want(camera.get("bad_actions") == [], "actions refused: %s" % camera.get("bad_actions"))
frames = camera.get("frames", [])
want(len(frames) == 14, "%d frames ran" % len(frames))
want(all(f.get("patches") == "on" for f in frames[2:]), "first person did not come on and stay")
want(bytes.fromhex(camera.get("cfg_after_load", "")) == installed,
     "the camera did not start with the installed Vantor.cfg")
shapes = [len(f.get("shapes", [])) for f in report.get("gui", {}).get("frames", [])]
want(len(shapes) == 14 and shapes[6] > shapes[4] + 20, "the menu did not open: %s" % shapes)
want(len(shapes) == 14 and report["gui"]["frames"][6].get("png_written") is True
     and os.path.getsize(sys.argv[6]) > 0, "no picture of the menu")
if saves:
    want(len(shapes) == 14 and shapes[13] < shapes[4] + 5, "the menu did not close")
    want(now != installed, "the menu did not save Vantor.cfg")
    # One entry (the model shown) whose Offset X the drag set: 20 of the bar's 90 units right of
    # its middle, in a range of -0.2 to 0.2.
    offset = struct.unpack_from("<f", now, 9)[0] if len(now) >= 13 else None
    want(offset is not None and abs(offset - (-0.2 + 65 / 90 * 0.4)) < 2e-3,
         "the saved Offset X is %s" % offset)
else:
    want(now == installed, "Vantor.cfg changed though the menu never closed")
for p in problems:
    print("FAIL: build %d: %s" % (version, p))
sys.exit(1 if problems else 0)
PY
  # The game wrote nothing but its settings.
  local after_run
  after_run="$(tree "$game")"
  if [ "$(grep -v ' ./Vantor.cfg$' <<<"$before_run")" != "$(grep -v ' ./Vantor.cfg$' <<<"$after_run")" ]; then
    problem "build $version: the game changed more than Vantor.cfg"
    diff <(echo "$before_run") <(echo "$after_run") || true
  fi
  cp "$game/Vantor.cfg" "$scratch/played_v$version.cfg" || problem "build $version: Vantor.cfg is gone"
}

# same_but_settings <before tree> <folder> <saved cfg>: the folder is as before but for
# Vantor.cfg, which holds the saved settings.
same_but_settings() {
  cmp -s "$2/Vantor.cfg" "$3" || problem "$2: the saved Vantor.cfg was not left as the game wrote it"
  local after
  after="$(tree "$2")"
  if [ "$(grep -v ' ./Vantor.cfg$' <<<"$1")" != "$(grep -v ' ./Vantor.cfg$' <<<"$after")" ]; then
    problem "$2 differs after the uninstall"
    diff <(echo "$1") <(echo "$after") || true
  fi
}

# --- build 1: hosted, settings saved ---------------------------------------------------------
elapsed "== build 1: hosted install"
game="$scratch/v1/GTA San Andreas"
lay_out "$game"
before="$(tree "$game")"
hosted "$installer" "$game"
installed "$game"
elapsed "== build 1: the game"
play 1 "$game" 1
elapsed "== build 1: hosted uninstall"
hosted "$game/Halvorn/Uninstall $name" "$game" hm-
# A hosted uninstaller leaves itself to its host, which deletes it and the emptied folder.
rm -f "$game/Halvorn/Uninstall $name"
rmdir "$game/Halvorn" || problem "build 1: Halvorn holds more than the uninstaller"
same_but_settings "$before" "$game" "$scratch/played_v1.cfg"

# --- build 2: clicked, the player's own Vantor.cfg, `quillon uninstall` ------------------------
elapsed "== build 2: install by clicks"
game="$scratch/v2/GTA San Andreas"
lay_out "$game"
printf "the player's own settings\n" >"$game/Vantor.cfg"
before="$(tree "$game")"
run_done_install() {
  for _ in $(seq 1 300); do
    [ -f "$game/Halvorn/Uninstall $name" ] && [ -f "$game/MODELS/Vantor.txd" ] && break
    sleep 1
  done
}
"$wine_run" "$installer" >"$scratch/program.log" 2>&1 &
program=$!
private_display_pids+=($program)
# A first start asks for the language (a prefix that ran an installer before remembers it).
first="$(await_window "(Quillon 3\.0|$caption)")"
if [ -z "$first" ]; then
  problem "the installer shows no window"
elif [ "$(xdotool getwindowname "$first" 2>/dev/null)" = "Quillon 3.0" ]; then
  sleep 1
  timeout 20 import -window "$first" "$scratch/v2-language.png" 2>/dev/null || true
  xdotool mousemove --window "$first" "$english_x" "$english_y" click 1 || problem "no click"
fi
window="$(await_window "$caption")"
if [ -n "$window" ]; then
  sleep 1.5
  # The game folder typed into the path field.
  xdotool mousemove --window "$window" "$path_x" "$path_y" click 1 &&
    sleep 0.5 &&
    xdotool key End shift+Home BackSpace &&
    xdotool type --delay 30 "$(win "$game")\\" || problem "the game folder could not be typed in"
  sleep 1
fi
clicked v2-install run_done_install || true
[ "${ended:-1}" = 0 ] || problem "build 2: the installer ended with ${ended:-nothing}"
installed "$game"
elapsed "== build 2: the game"
play 2 "$game" 1
elapsed "== build 2: quillon uninstall"
code=0
"$wine_run" "$quillon" uninstall "$(win "$game/Halvorn/Uninstall $name")" >"$scratch/uninstall_v2.log" 2>&1 ||
  code=$?
out="$(tr -d '\r' <"$scratch/uninstall_v2.log")"
echo "$out"
[ "$code" = 5 ] || problem "build 2: quillon uninstall exited $code, not 5"
grep -qF "Uninstalled, but 1 change(s) were left as they are" <<<"$out" ||
  problem "build 2: quillon uninstall does not say the saved settings were left"
[ ! -e "$game/Halvorn" ] || problem "build 2: Halvorn is still there"
[ "$(cat "$game/Vantor.cfg.original" 2>/dev/null)" = "the player's own settings" ] ||
  problem "build 2: the player's own Vantor.cfg is not kept as Vantor.cfg.original"
rm -f "$game/Vantor.cfg.original"
same_but_settings "$before" "$game" "$scratch/played_v2.cfg"

# --- build 3: hosted install, nothing saved, clicked uninstall ---------------------------------
elapsed "== build 3: hosted install"
game="$scratch/v3/GTA San Andreas"
lay_out "$game"
before="$(tree "$game")"
hosted "$installer" "$game"
installed "$game"
elapsed "== build 3: the game"
play 3 "$game" 0
elapsed "== build 3: uninstall by clicks"
run_done_uninstall() {
  for _ in $(seq 1 300); do [ -f "$game/MODELS/Vantor.txd" ] || break; sleep 1; done
}
"$wine_run" "$game/Halvorn/Uninstall $name" >"$scratch/program.log" 2>&1 &
program=$!
private_display_pids+=($program)
clicked v3-uninstall run_done_uninstall || true
[ "${ended:-1}" = 0 ] || problem "build 3: the uninstaller ended with ${ended:-nothing}"
# The uninstaller deletes itself after it ends (through the command interpreter, started a
# second after), and then the service folder it emptied.
for _ in $(seq 1 300); do [ -e "$game/Halvorn" ] || break; sleep 1; done
after="$(tree "$game")"
if [ "$before" != "$after" ]; then
  problem "build 3: the game folder differs after the uninstall"
  diff <(echo "$before") <(echo "$after") || true
fi

elapsed "== done; pictures in $scratch"
ls "$scratch"/*.png
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
