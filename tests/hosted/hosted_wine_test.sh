#!/usr/bin/env bash
# The real Quillon.exe under Wine, with installers built by quillon-pack:
#  1. a host program installs a mod into a game folder through the hosted protocol (ready,
#     start, success), then runs the written uninstaller the same way: the game folder is as it
#     was and the mod's registry record comes and goes (read back with reg query);
#  2. a second installer on a folder whose install lock is held refuses with text 46;
#  3. with a stand-in named gta_sa.exe running, the installer says text 23 and ends.
# Message boxes are read back by host_check; each is captured with import for a look.
#   hosted_wine_test.sh <Quillon.exe> <quillon-pack.exe> <host_check.exe> <wine-run> <scratch> <64-bit>
set -euo pipefail
stub="$1"; pack="$2"; check="$3"; wine_run="$4"; scratch="$5"; win64="${6:-OFF}"
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/installer_fixture.sh"

private_display_start "$scratch"

fail=0
expect() {  # expect <description> <haystack> <needle>
  if ! grep -qF -- "$3" <<<"$2"; then
    echo "FAIL: $1: missing: $3"
    fail=1
  fi
}
refuse() {  # refuse <description> <haystack> <needle>
  if grep -qF -- "$3" <<<"$2"; then
    echo "FAIL: $1: unexpected: $3"
    fail=1
  fi
}

# The mod: replaces one file of the game, adds two, deletes one.
mod="$scratch/mod"
mkdir -p "$mod/files"
printf 'new settings\r\n' > "$mod/files/settings.ini"
printf 'added by the mod\n' > "$mod/files/added.txt"
head -c 300000 /dev/urandom > "$mod/files/payload.bin"
cat > "$mod/manifest.json" <<'JSON'
{
  "mod": {"name": "Hosted test mod", "type": 1, "number": 4711, "game": 2, "published": true,
          "description": "Installed by a host program."},
  "actions": [
    {"copy": [
      {"source": "files/settings.ini", "path": "data/settings.ini"},
      {"source": "files/added.txt", "path": "data/added.txt"},
      {"source": "files/payload.bin", "path": "models/payload.bin"}
    ]},
    {"delete": [{"path": "data/obsolete.txt"}]}
  ]
}
JSON
installer="$scratch/HostedMod.exe"
pack_installer "$mod/manifest.json" "$installer"

game="$scratch/game"
lay_out_game "$game"
printf 'obsolete\n' > "$game/data/obsolete.txt"
printf 'kept\n' > "$game/data/kept.txt"
before="$(tree "$game")"
game_win="$(win "$game")\\"
uninstaller="$game/Halvorn/Uninstall HostedMod.exe"
records() { "$wine_run" reg query 'HKLM\SOFTWARE\Halvorn\GTA San Andreas' /s "/reg:$view" 2>/dev/null | tr -d '\r' || true; }

echo "== hosted install"
out="$("$wine_run" "$check" host "$(win "$installer")" "$game_win" "Quillon test host" 2>&1 | tr -d '\r')"
echo "$out"
expect "hosted install" "$out" "code 20002"
expect "hosted install: the installer's window stays hidden" "$out" "installer window found visible 0"
expect "hosted install" "$out" "code 40513"
expect "hosted install" "$out" "installer exit 0"
[ "$(cat "$game/data/settings.ini" 2>/dev/null)" = "$(cat "$mod/files/settings.ini")" ] ||
  { echo "FAIL: data/settings.ini was not replaced"; fail=1; }
cmp -s "$game/models/payload.bin" "$mod/files/payload.bin" || { echo "FAIL: payload.bin"; fail=1; }
[ ! -e "$game/data/obsolete.txt" ] || { echo "FAIL: data/obsolete.txt was not deleted"; fail=1; }
[ -f "$uninstaller" ] || { echo "FAIL: no uninstaller at $uninstaller"; fail=1; }
listing="$(records)"
echo "$listing"
expect "registry after the install" "$listing" "HostedMod.exe"
expect "registry after the install" "$listing" "Hosted test mod"

echo "== hosted uninstall"
out="$("$wine_run" "$check" host "$(win "$uninstaller")" "$game_win" "Quillon test host" hm- 2>&1 | tr -d '\r')"
echo "$out"
expect "hosted uninstall" "$out" "code 20002"
expect "hosted uninstall" "$out" "code 40513"
expect "hosted uninstall" "$out" "installer exit 0"
# A hosted (silent) uninstaller does not delete itself: its host owns it.
rm -f "$uninstaller"
after="$(tree "$game")"
if [ "$before" != "$after" ]; then
  echo "FAIL: the game folder differs after the uninstall"
  diff <(echo "$before") <(echo "$after") || true
  fail=1
fi
listing="$(records)"
refuse "registry after the uninstall" "$listing" "Hosted test mod"

# The visible window asks nothing more: the language is chosen and the game folder known.
"$wine_run" reg add 'HKCU\Halvorn' /v Language /t REG_SZ /d EN /f >/dev/null 2>&1
"$wine_run" reg add 'HKLM\SOFTWARE\Halvorn\GTA San Andreas' /v AutoPath /t REG_SZ \
  /d "$game_win" /f "/reg:$view" >/dev/null 2>&1

# Reads the message box that comes up (host_check box), captures the screen while it shows and
# prints what it said.
read_box() {  # read_box <capture name>
  local log="$scratch/$1.log"
  "$wine_run" "$check" box 60 > "$log" 2>&1 &
  local reader=$!
  for _ in $(seq 1 400); do
    grep -q '^shown' "$log" 2>/dev/null && break
    kill -0 "$reader" 2>/dev/null || break
    sleep 0.2
  done
  import -window root "$scratch/$1.png" 2>/dev/null || true
  wait "$reader" || true
  tr -d '\r' < "$log"
}

echo "== another installer holds the folder"
"$wine_run" "$check" hold-lock "$game_win" 120 > "$scratch/lock.log" 2>&1 &
private_display_pids+=($!)
wait_for_line "$scratch/lock.log" held
expect "lock holder" "$(cat "$scratch/lock.log")" "held"
"$wine_run" "$installer" > "$scratch/second.log" 2>&1 &
second=$!
private_display_pids+=($second)
out="$("$wine_run" "$check" press "Hosted test mod" 2>&1 | tr -d '\r')"
expect "second installer's window" "$out" "pressed"
out="$(read_box text46)"
echo "$out"
expect "second installer" "$out" "Another installation is currently in progress."
expect "second installer" "$out" "Wait for the completion and try again."
[ ! -f "$uninstaller" ] || { echo "FAIL: the refused installer wrote an uninstaller"; fail=1; }
"$wine_run" "$check" close "Hosted test mod" >/dev/null 2>&1 || true
for _ in $(seq 1 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.2; done
kill -0 "$second" 2>/dev/null && { echo "FAIL: the second installer did not close"; fail=1; }

echo "== the game runs"
mkdir -p "$scratch/standin"
cp "$check" "$scratch/standin/gta_sa.exe"
"$wine_run" "$scratch/standin/gta_sa.exe" wait 120 >/dev/null 2>&1 &
private_display_pids+=($!)
sleep 2
code=0
"$wine_run" "$installer" > "$scratch/running.log" 2>&1 &
running=$!
private_display_pids+=($running)
out="$(read_box text23)"
echo "$out"
expect "game running" "$out" "Attention! To install the modification You should finish the game!"
wait "$running" || code=$?
[ "$code" -ne 0 ] || { echo "FAIL: the installer went on while the game ran"; fail=1; }
[ "$(tree "$game")" = "$before" ] || { echo "FAIL: the game folder changed"; fail=1; }

echo "captures: $scratch/text46.png $scratch/text23.png"
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
