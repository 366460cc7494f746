#!/usr/bin/env bash
# The main job on the built-in example: builds everything, makes a mod installer from
# examples/sample-mod with quillon-pack, and has the engine inspect and load it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/build.sh >/dev/null
out="$here/build/demo"
rm -rf "$out"
mkdir -p "$out"

echo "== building the sample installer"
build/native/tools/quillon-pack/quillon-pack --manifest examples/sample-mod/manifest.json \
  --stub build/win32/installer/stub/Quillon.exe --out "$out/SampleMod.exe"
ls -l "$out/SampleMod.exe"

echo
echo "== what it carries"
build/native/tools/quillon/quillon inspect "$out/SampleMod.exe"
