#!/usr/bin/env bash
# Builds the every-action sample with quillon-pack, installs it into a game folder made here
# (an archive with entries, gta.dat, handling.cfg, a file the mod deletes), checks what each action
# did, and uninstalls it: every file comes back byte for byte, the archive entry for entry (but
# for the mark an install leaves), the registry record and the documents folder go.
# Usage: check.sh quillon-pack quillon Quillon.exe
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
pack="$1"
quillon="$2"
stub="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUILLON_REGISTRY_FILE="$work/registry.txt"
export XDG_DOCUMENTS_DIR="$work/Documents"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$pack" --manifest "$here/manifest.json" --stub "$stub" --out "$work/EveryAction.exe"
listing="$("$quillon" inspect "$work/EveryAction.exe")"
records="$(sed -n 's/^  \([VN][0-9]*\)  .*/\1/p' <<<"$listing" | tr '\n' ' ')"
[[ "$records" == "V1 V2 V3 V6 N1 N2 N3 N4 N5 N6 N7 " ]] || fail "records are '$records'"

game="$work/GTA San Andreas"
mkdir -p "$game/models" "$game/data" "$game/every-action"
printf 'MZ stand-in for the game\n' >"$game/gta_sa.exe"
printf 'an old file of the mod\r\n' >"$game/every-action/obsolete.txt"
printf 'IMG MODELS\\GTA_INT.IMG\r\nIDE DATA\\MAPS\\VEHICLES.IDE\r\nIDE DATA\\PEDS.IDE\r\n' \
  >"$game/data/gta.dat"
printf '; handling\r\nINFERNUS 1400.0 2725.3 1.2\r\nCHEETAH 1200.0 3000.0 1.1\r\n' \
  >"$game/data/handling.cfg"
python3 "$here/archive.py" write "$game/models/gta3.img" \
  infernus.dff:4096:i old_sample.dff:100:o cheetah.dff:2048:c
cp -a "$game" "$work/before"

"$quillon" install "$work/EveryAction.exe" --game "$game" --lang EN >"$work/install.log" ||
  { cat "$work/install.log"; fail "the install failed"; }
[ -f "$game/every-action/readme.txt" ] || fail "readme.txt was not copied"
[ ! -e "$game/every-action/obsolete.txt" ] || fail "obsolete.txt was not deleted"
cmp -s "$here/files/user-note.txt" "$work/Documents/GTA San Andreas User Files/every-action.txt" ||
  fail "the note did not go into the documents folder"
cmp -s "$game/data/gta.dat" <(printf 'IMG MODELS\\GTA_INT.IMG\r\nIDE DATA\\MAPS\\VEHICLES.IDE\r\nIDE DATA\\MAPS\\EVERY.IDE\r\nIDE DATA\\PEDS.IDE\r\n') ||
  fail "gta.dat: $(cat -A "$game/data/gta.dat")"
grep -Eq $'^INFERNUS +1400.0 2725.3 1.5\r$' "$game/data/handling.cfg" ||
  fail "handling.cfg: $(cat -A "$game/data/handling.cfg")"
entries="$(python3 "$here/archive.py" list "$game/models/gta3.img")"
grep -qx "infernus.dff $(sha256sum <"$here/files/infernus.dff" | cut -c1-16)" <<<"$entries" ||
  fail "the model was not imported: $entries"
! grep -q '^old_sample.dff ' <<<"$entries" || fail "old_sample.dff is still in the archive"
grep -q 'Models\\411' "$QUILLON_REGISTRY_FILE" || fail "no registry record of model 411"

uninstaller="$(sed -n 's/^Installed. Uninstall with: quillon uninstall "\(.*\)"$/\1/p' "$work/install.log")"
[ -f "$uninstaller" ] || fail "no uninstaller named in: $(tail -n 1 "$work/install.log")"
"$quillon" uninstall "$uninstaller" >"$work/uninstall.log" ||
  { cat "$work/uninstall.log"; fail "the uninstall failed"; }
# The archive keeps the install's mark (an entry named hvn.dff); every other entry is as it was.
for archive in "$game/models/gta3.img" "$work/before/models/gta3.img"; do
  python3 "$here/archive.py" list "$archive" | grep -v '^hvn.dff ' >"$archive.entries"
done
cmp -s "$game/models/gta3.img.entries" "$work/before/models/gta3.img.entries" ||
  fail "archive entries differ: $(diff "$work/before/models/gta3.img.entries" "$game/models/gta3.img.entries")"
rm -f "$game/models/gta3.img" "$game/models/gta3.img.entries" "$work/before/models/gta3.img" \
  "$work/before/models/gta3.img.entries"
diff -r "$work/before" "$game" || fail "the game folder is not as it was"
[ ! -e "$work/Documents/GTA San Andreas User Files" ] || fail "the documents folder kept the mod's folder"
! grep -q 'Models\\411' "$QUILLON_REGISTRY_FILE" || fail "the registry record of model 411 stayed"

[ "$failures" -eq 0 ] || exit 1
echo "every action installed and uninstalled"
