#!/usr/bin/env bash
# The visible installer under Wine, clicked through with xdotool in English, Russian and German:
# welcome page -> run -> finish page -> close, captured with import at each page; then the
# written uninstaller the same way (it deletes itself after it ends) leaves the game folder as
# it was, and the language picker is opened and captured. After each install the mod's entry in
# the list of installed programs (Apps & Features) is read back with reg query, and after each
# uninstall it must be gone. Last, an install that meets a locked file shows the failure page
# (red status and links) in each language and leaves the folder as it was.
# With a scale (percent, 150 for 150 %) the prefix's display runs at that DPI (LogPixels) and
# the window, which declares itself DPI aware, must come up scaled: its size is checked and
# every click lands at the scaled place.
#   visible_wine_test.sh <Quillon.exe> <quillon-pack.exe> <host_check.exe> <wine-run> <scratch> <64-bit> [scale]
set -euo pipefail
stub="$1"; pack="$2"; check="$3"; wine_run="$4"; scratch="$5"; win64="${6:-OFF}"
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/installer_fixture.sh"
scale_display "${7:-100}"
# Where the install button sits in the window's client area (installer/app/pages/page_layout.h:
# right-aligned at the narrow width's margin, on the buttons' row); the window has no frame.
button_x=$(at_scale 701)
button_y=$(at_scale 563)

private_display_start "$scratch"
scale_prefix

fail=0
# A mod big enough for the run page to stay up for a capture.
mod="$scratch/mod"
mkdir -p "$mod/files"
printf 'new settings\r\n' > "$mod/files/settings.ini"
head -c $((96 << 20)) /dev/urandom > "$mod/files/payload.bin"
cat > "$mod/manifest.json" <<'JSON'
{
  "mod": {"name": "Visible test mod", "type": 1, "number": 4712, "game": 2, "published": false,
          "description": "Clicked through by xdotool: the welcome page, the run and the finish page."},
  "actions": [
    {"copy": [
      {"source": "files/settings.ini", "path": "data/settings.ini"},
      {"source": "files/payload.bin", "path": "models/payload.bin"}
    ]}
  ]
}
JSON
installer="$scratch/VisibleMod.exe"
pack_installer "$mod/manifest.json" "$installer"

game="$scratch/game"
lay_out_game "$game"
before="$(tree "$game")"
game_win="$(win "$game")\\"
uninstaller="$game/Halvorn/Uninstall VisibleMod.exe"
"$wine_run" reg add 'HKLM\SOFTWARE\Halvorn\GTA San Andreas' /v AutoPath /t REG_SZ \
  /d "$game_win" /f "/reg:$view" >/dev/null 2>&1

window=""
program=""
capture() { import -window "$window" "$scratch/$1.png" 2>/dev/null || { echo "FAIL: capture $1"; fail=1; }; }
# The window is the skin's 601 pixels high client at the scale (installer/app/main/tfrm_main.cpp).
check_window_size() {
  local h
  h="$(identify -format '%h' "$scratch/$1.png" 2>/dev/null || true)"
  if [ "$h" != "$(at_scale 601)" ]; then echo "FAIL: $1: the window is ${h:-?} high at $scale %"; fail=1; fi
}
press() { xdotool mousemove --window "$window" "$button_x" "$button_y" click 1; }

# The mod's entries below the list of installed programs, each key followed by its values, as
# reg query prints them (one "name  type  data" line a value).
uninstall_list='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_entries() {
  "$wine_run" reg query "$uninstall_list" /s "/reg:$view" 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ { mine = ($0 ~ /\\Halvorn [^\\]*$/) } mine && NF'
}
# check_uninstall_entry <lang>: one entry, with every value Windows shows or needs.
check_uninstall_entry() {
  local entries size_kib expected name want got
  entries="$(uninstall_entries)"
  if [ "$(grep -c '^HKEY' <<<"$entries")" != 1 ]; then
    echo "FAIL: $1: not one entry in the list of installed programs after the install:"
    echo "$entries"; fail=1; return
  fi
  size_kib=$(( ($(stat -c %s "$installer") + 1023) / 1024 ))
  expected=(
    "DisplayName|REG_SZ|Visible test mod (GTA San Andreas)"
    "Publisher|REG_SZ|Halvorn"
    "DisplayVersion|REG_SZ|3.02"
    "UninstallString|REG_SZ|\"$(win "$uninstaller")\""
    "InstallLocation|REG_SZ|$(win "$game")"
    "DisplayIcon|REG_SZ|$(win "$uninstaller"),0"
    "EstimatedSize|REG_DWORD|$(printf '0x%x' "$size_kib")"
    "NoModify|REG_DWORD|0x1"
    "NoRepair|REG_DWORD|0x1"
  )
  for want in "${expected[@]}"; do
    name="${want%%|*}"
    got="$(awk -F '    ' -v n="$name" '$2 == n { print $2 "|" $3 "|" $4 }' <<<"$entries")"
    [ "$got" = "$want" ] || { echo "FAIL: $1: $name is '${got#*|}', not '${want#*|}'"; fail=1; }
  done
}

for lang in EN RU DE; do
  echo "== $lang"
  "$wine_run" reg add 'HKCU\Halvorn' /v Language /t REG_SZ /d "$lang" /f >/dev/null 2>&1
  start_program "$installer" "Visible test mod" || continue
  capture "welcome-$lang"
  check_window_size "welcome-$lang"
  press
  sleep 0.4
  capture "run-$lang"
  # The finish page comes when the run has ended: the payload is in place and the uninstaller
  # complete; give the page its half second.
  for _ in $(seq 1 600); do cmp -s "$game/models/payload.bin" "$mod/files/payload.bin" && break; sleep 0.2; done
  sleep 2
  capture "finish-$lang"
  press
  wait_for_program_end
  [ "$ended" -eq 0 ] || { echo "FAIL: $lang: installer exit $ended"; fail=1; }
  cmp -s "$game/models/payload.bin" "$mod/files/payload.bin" || { echo "FAIL: $lang: not installed"; fail=1; }
  [ -f "$uninstaller" ] || { echo "FAIL: $lang: no uninstaller"; fail=1; }
  check_uninstall_entry "$lang"

  start_program "$uninstaller" "Visible test mod" || continue
  capture "uninstall-$lang"
  press
  sleep 3
  capture "uninstalled-$lang"
  press
  wait_for_program_end
  [ "$ended" -eq 0 ] || { echo "FAIL: $lang: uninstaller exit $ended"; fail=1; }
  # The uninstaller deletes itself after it ends, and then the service folder it emptied.
  for _ in $(seq 1 50); do [ -e "$game/Halvorn" ] || break; sleep 0.2; done
  [ ! -f "$uninstaller" ] || { echo "FAIL: $lang: the uninstaller did not delete itself"; fail=1; }
  after="$(tree "$game")"
  if [ "$(grep -vx './Halvorn' <<<"$before")" != "$after" ]; then
    echo "FAIL: $lang: the game folder differs after the uninstall"
    diff <(echo "$before") <(echo "$after") || true
    fail=1
  fi
  [ -z "$(uninstall_entries)" ] || { echo "FAIL: $lang: the uninstall left its entry in the list of installed programs"; fail=1; }

  # The language picker, opened by the language button (top right), over the window.
  start_program "$installer" "Visible test mod" || continue
  xdotool mousemove --window "$window" "$(at_scale 760)" "$(at_scale 32)" click 1
  picker="$(find_window "Quillon 3.0")"
  sleep 1
  if [ -n "$picker" ]; then
    import -window "$picker" "$scratch/language-$lang.png" 2>/dev/null || { echo "FAIL: capture language-$lang"; fail=1; }
  else
    echo "FAIL: $lang: the language button opened no picker"; fail=1
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  xdotool mousemove 1 1  # no hover or hint left for the next window's captures
done

echo "== a locked file"
# As the uninstalls left it: a failed install takes away the service folder it made. The file
# stays locked while the install fails once in each language.
before="$(tree "$game")"
"$wine_run" "$check" lock-file "$(win "$game/data/settings.ini")" 300 > "$scratch/lock.log" 2>&1 &
locker=$!
private_display_pids+=($locker)
wait_for_line "$scratch/lock.log" held
for lang in EN RU DE; do
  "$wine_run" reg add 'HKCU\Halvorn' /v Language /t REG_SZ /d "$lang" /f >/dev/null 2>&1
  start_program "$installer" "Visible test mod" || continue
  press
  # A failing action tells the user in a box of its own first.
  out="$("$wine_run" "$check" box 120 2>&1 | tr -d '\r')"
  echo "$out"
  grep -qx shown <<<"$out" || { echo "FAIL: $lang: no box for the failed action"; fail=1; }
  sleep 3
  capture "failed-$lang"
  press
  wait_for_program_end
  after="$(tree "$game")"
  if [ "$before" != "$after" ]; then
    echo "FAIL: $lang: the failed install changed the game folder"
    diff <(echo "$before") <(echo "$after") || true
    fail=1
  fi
done
kill "$locker" 2>/dev/null || true
wait "$locker" 2>/dev/null || true

echo "captures in $scratch:"
ls "$scratch"/*.png
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
