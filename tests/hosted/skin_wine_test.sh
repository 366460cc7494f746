#!/usr/bin/env bash
# Skins on the real installer window under Wine: the same mod packed with and without a skin
# block shows a different window; then a plain installer with "skin.png" and "skin.json" beside
# it takes that skin, and takes a rewritten "skin.json" while it runs. Captures with import.
#   skin_wine_test.sh <Quillon.exe> <quillon-pack.exe> <wine-run> <scratch> <64-bit>
set -euo pipefail
stub="$1"; pack="$2"; wine_run="$3"; scratch="$4"; win64="${5:-OFF}"
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/installer_fixture.sh"
for tool in convert compare import xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped on this host: no $tool"; exit 77; }
done

private_display_start "$scratch"
xdotool mousemove 1 1
"$wine_run" reg add 'HKCU\Halvorn' /v Language /t REG_SZ /d EN /f >/dev/null 2>&1

fail=0
caption="Skin test mod"

# The skin: a background for the narrow window (a dark gradient with a light band at the top)
# and, below it, pieces for the install button and the title.
skin="$scratch/skin"
mkdir -p "$skin"
convert -size 811x601 gradient:'#1b3b2a-#06120c' \
  -fill '#e0c040' -draw 'rectangle 0,0 810,40' \
  \( -size 811x40 xc:'#c02050' \) -append \
  -depth 8 -type TrueColor -strip "$skin/skin.png"
cat > "$skin/skin.json" <<'JSON'
{"frmMain": {"Color": "$00102010",
             "Background": {"left": 0, "top": 0, "width": 811, "height": 601},
             "lblModName": {"FontColor": "clBlack", "Font": {"Size": 26}},
             "btnInstall": {"FontColorNormal": "clWhite",
                            "LeftPartButton": {"left": 0, "top": 601, "width": 4, "height": 40},
                            "CenterPartButton": {"left": 4, "top": 601, "width": 4, "height": 40},
                            "RightPartButton": {"left": 8, "top": 601, "width": 4, "height": 40}}}}
JSON
# The same document with another band colour: the designer's second save.
sed -e 's/"Color": "\$00102010"/"Color": "$00FF8000"/' \
    -e 's/"width": 811, "height": 601/"width": 400, "height": 300/' \
    "$skin/skin.json" > "$skin/skin-2.json"

mod="$scratch/mod"
mkdir -p "$mod/files"
printf 'new settings\r\n' > "$mod/files/settings.ini"
cp "$skin/skin.png" "$skin/skin.json" "$mod/"
write_manifest() {  # write_manifest <file> <extra top-level entry or nothing>
  cat > "$1" <<JSON
{
  "mod": {"name": "$caption", "type": 1, "number": 4713, "game": 2, "published": true,
          "description": "A mod whose installer wears a skin."},
  $2
  "actions": [{"copy": [{"source": "files/settings.ini", "path": "data/settings.ini"}]}]
}
JSON
}
write_manifest "$mod/plain.json" ""
write_manifest "$mod/skinned.json" '"skin": {"atlas": "skin.png", "document": "skin.json"},'
mkdir -p "$scratch/plain" "$scratch/skinned" "$scratch/designer"
pack_installer "$mod/plain.json" "$scratch/plain/SkinMod.exe"
pack_installer "$mod/skinned.json" "$scratch/skinned/SkinMod.exe"
cp "$scratch/plain/SkinMod.exe" "$scratch/designer/SkinMod.exe"

window=""
program=""
start() { start_program "$1" "$caption"; }  # start <exe>: waits until its window has faded in
stop() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  for _ in $(seq 1 50); do xdotool search --name "^$caption\$" >/dev/null 2>&1 || break; sleep 0.2; done
}
capture() { import -window "$window" "$scratch/$1.png" 2>/dev/null || { echo "FAIL: capture $1"; fail=1; }; }
# The number of pixels in which two captures differ.
differing() { compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
expect_differ() {  # expect_differ <a> <b> <what>
  local n
  n="$(differing "$1" "$2")"
  if [ "${n%.*}" -gt 20000 ] 2>/dev/null; then echo "== $3 ($n pixels differ)"
  else echo "FAIL: $3: $1 and $2 differ in ${n:-?} pixels only"; fail=1; fi
}

echo "== the package's skin"
if start "$scratch/plain/SkinMod.exe"; then capture plain; stop; fi
if start "$scratch/skinned/SkinMod.exe"; then capture skinned; stop; fi
[ -f "$scratch/plain.png" ] && [ -f "$scratch/skinned.png" ] &&
  expect_differ plain skinned "the skinned package changes the window"

echo "== a designer's files beside the installer"
cp "$skin/skin.png" "$skin/skin.json" "$scratch/designer/"
if start "$scratch/designer/SkinMod.exe"; then
  capture designer-1
  expect_differ plain designer-1 "the files beside the installer skin the window"
  cp "$skin/skin-2.json" "$scratch/designer/skin.json"
  changed=0
  for step in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.3
    capture designer-2
    n="$(differing designer-1 designer-2)"
    if [ "${n%.*}" -gt 20000 ] 2>/dev/null; then
      echo "== the rewritten skin.json shows after about $((step * 3))00 ms ($n pixels differ)"
      changed=1
      break
    fi
  done
  [ "$changed" -eq 1 ] || { echo "FAIL: the rewritten skin.json did not change the window"; fail=1; }
  stop
fi

echo "captures in $scratch:"
ls "$scratch"/*.png
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
