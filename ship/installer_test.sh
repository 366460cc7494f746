#!/usr/bin/env bash
# The shipped camera installer: what it carries, in package order, and an install followed by
# its uninstaller leaving the game folder as it was, but for the settings the game saved in
# Vantor.cfg, which stay. Usage: installer_test.sh QuillonCamera.exe quillon INGAME_DLL_FOLDER
set -euo pipefail
installer="$1"
quillon="$2"
ingame="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUILLON_REGISTRY_FILE="$work/registry.txt"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

shipped=(Vantor.sp Vantor.cfg GUI.vt Hooks.asi 'DATA\FONTS\vt_font.TXD' 'DATA\FONTS\vt_font.DAT'
         'DATA\FONTS\vt_font.LICENSE.txt' 'MODELS\Vantor.txd')

# --- what it carries -----------------------------------------------------------------------
listing="$("$quillon" inspect "$installer")"
records="$(sed -n 's/^  \([VN][0-9]*\)  .*/\1/p' <<<"$listing" | tr '\n' ' ')"
[[ "$records" == "V1 V2 V3 N3 N1 N5 " ]] || fail "records are '$records'"
grep -qx 'role: installer' <<<"$listing" || fail "not an installer"
grep -qx 'game number: 2' <<<"$listing" || fail "not for San Andreas"
grep -qx 'mod: Quillon first-person camera' <<<"$listing" || fail "mod name"
grep -q '5 screenshot(s), author "Quillon developers"' <<<"$listing" || fail "pictures or author"
# N3 and N5 are empty: the letter, the number and a count of 0.
grep -Eq '^  N3  9 bytes' <<<"$listing" || fail "N3 is not empty"
grep -Eq '^  N5  9 bytes' <<<"$listing" || fail "N5 is not empty"
copied="$(awk '/^  N1 /{inside=1; next} /^  [VN][0-9]/{inside=0} inside{print $1}' <<<"$listing")"
[[ "$copied" == "$(printf '%s\n' "${shipped[@]}")" ]] || fail "N1 copies: $copied"

# --- install, the game's run, uninstall ---------------------------------------------------------
# A fresh game folder, and one where an older Hooks.asi and the player's own Vantor.cfg are
# already in place: both must come back exactly.
for scenario in fresh earlier-files; do
  game="$work/$scenario/GTA San Andreas"
  mkdir -p "$game/DATA/FONTS" "$game/MODELS"
  printf 'MZ stand-in for the game\n' >"$game/gta_sa.exe"
  printf 'a font of the game\n' >"$game/DATA/FONTS/fonts.txd"
  if [[ $scenario == earlier-files ]]; then
    printf 'an older loader\n' >"$game/Hooks.asi"
    printf 'the player'"'"'s own settings\n' >"$game/Vantor.cfg"
  fi
  cp -a "$game" "$work/$scenario/before"

  "$quillon" install "$installer" --game "$game" --lang EN >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "$scenario: install failed"; continue; }
  for file in Vantor.sp GUI.vt Hooks.asi; do
    cmp -s "$ingame/$file" "$game/$file" || fail "$scenario: $file is not the built one"
    # Static run-times: nothing but Windows' own DLLs and the mod's own files is imported.
    while read -r dll; do
      case "${dll,,}" in
        kernel32.dll | user32.dll | msvcrt.dll | gdi32.dll | advapi32.dll | gui.vt | hooks.asi) ;;
        *) fail "$file imports $dll" ;;
      esac
    done < <(objdump -p "$game/$file" | sed -n 's/.*DLL Name: //p')
  done
  for file in DATA/FONTS/vt_font.TXD DATA/FONTS/vt_font.DAT MODELS/Vantor.txd Vantor.cfg; do
    [[ -s "$game/$file" ]] || fail "$scenario: $file not installed"
  done

  # The game saves the camera's settings: the menu rewrites Vantor.cfg.
  printf 'settings the menu saved\n' >"$game/Vantor.cfg"

  # The uninstaller leaves the settings the player saved (it never destroys what the install did
  # not write) and says so with exit code 5; a player's earlier file is kept beside them.
  uninstaller="$game/Halvorn/Uninstall $(basename "$installer")"
  code=0
  "$quillon" uninstall "$uninstaller" >"$work/uninstall.log" 2>&1 || code=$?
  if [[ $code != 5 ]]; then
    cat "$work/uninstall.log" >&2
    fail "$scenario: uninstall exited $code, not 5 (done, the saved settings left)"
    continue
  fi
  grep -q 'Vantor.cfg was changed since the install and was left as it is' "$work/uninstall.log" ||
    fail "$scenario: the log does not say Vantor.cfg was left"
  [[ "$(cat "$game/Vantor.cfg")" == 'settings the menu saved' ]] ||
    fail "$scenario: the saved settings were not left"
  rm -f "$game/Vantor.cfg"
  if [[ $scenario == earlier-files ]]; then
    mv "$game/Vantor.cfg.original" "$game/Vantor.cfg" ||
      fail "$scenario: the player's earlier Vantor.cfg was not kept"
  fi
  diff -r "$work/$scenario/before" "$game" >&2 || fail "$scenario: the folder differs after uninstall"
done

((failures == 0)) && echo "ok: the shipped installer carries V1 V2 V3 N3 N1 N5 and uninstalls, keeping the saved settings"
exit $((failures != 0))
