#!/usr/bin/env bash
# The main job on the built-in example: builds everything, makes a mod installer from
# examples/sample-mod with quillon-pack, inspects it, installs it into a sample game folder and
# uninstalls it again, checking that the folder is back to its first bytes. On the way it draws
# the installer's and the uninstaller's pages to PNG files (build/demo/pages). The build also
# writes the shipped camera installer, build/native/QuillonCamera.exe; the demo ends by showing
# what it carries.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/build.sh >/dev/null
quillon=build/native/tools/quillon/quillon
out="$here/build/demo"
rm -rf "$out"
mkdir -p "$out"
# A registry of its own, so the demo leaves the user's records alone.
export QUILLON_REGISTRY_FILE="$out/registry.txt"

echo "== building the sample installer"
build/native/tools/quillon-pack/quillon-pack --manifest examples/sample-mod/manifest.json \
  --stub build/win32/installer/stub/Quillon.exe --out "$out/SampleMod.exe"

echo
echo "== what it carries"
"$quillon" inspect "$out/SampleMod.exe"

echo
echo "== its window, drawn natively"
mkdir -p "$out/pages"
for lang in EN RU DE; do
  "$quillon" preview "$out/SampleMod.exe" --lang "$lang" --out "$out/pages/welcome-$lang.png"
done
for page in progress finish failed; do
  "$quillon" preview "$out/SampleMod.exe" --page "$page" --out "$out/pages/$page-EN.png"
done
# On a display scaled to 150 %, as the DPI-aware window draws itself there.
"$quillon" preview "$out/SampleMod.exe" --scale 150 --out "$out/pages/welcome-EN-150.png"
echo "(the installer's pages as the player will see them: $out/pages/)"

echo
echo "== a sample game folder"
game="$out/GTA San Andreas"
mkdir -p "$game/sample"
printf 'MZ stand-in for the game\n' > "$game/gta_sa.exe"
printf 'the player'"'"'s own settings\n' > "$game/sample/settings.ini"
printf 'an old file the mod removes\n' > "$game/sample/obsolete.txt"
cp -a "$game" "$out/game-before"
(cd "$game" && find . -type f | sort)

echo
echo "== install"
"$quillon" install "$out/SampleMod.exe" --game "$game" --lang EN
(cd "$game" && find . -type f | sort)

echo
echo "== uninstall"
"$quillon" preview "$game/Halvorn/Uninstall SampleMod.exe" --out "$out/pages/uninstaller-welcome-EN.png"
"$quillon" uninstall "$game/Halvorn/Uninstall SampleMod.exe"
(cd "$game" && find . -type f | sort)

echo
if diff -r "$out/game-before" "$game" >/dev/null; then
  echo "== the game folder is byte for byte as it was before the install"
else
  echo "== the game folder differs from before the install:"
  diff -r "$out/game-before" "$game" || true
  exit 1
fi

echo
echo "== the shipped camera installer: $here/build/native/QuillonCamera.exe"
"$quillon" inspect build/native/QuillonCamera.exe
