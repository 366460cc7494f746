#!/usr/bin/env bash
# Draws the README's pictures of the sample installer's welcome page in each language with
# `quillon preview` (build/native must be built; scripts/build.sh does it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build/native/tools/quillon-pack/quillon-pack --manifest examples/sample-mod/manifest.json \
  --stub build/win32/installer/stub/Quillon.exe --out "$work/SampleMod.exe" >/dev/null
mkdir -p docs/pages
for lang in EN RU DE; do
  build/native/tools/quillon/quillon preview "$work/SampleMod.exe" --lang "$lang" \
    --out "docs/pages/welcome-$lang.png"
done
