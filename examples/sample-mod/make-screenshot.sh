#!/usr/bin/env bash
# Draws the sample mod's screenshot (a sky, a road and a sun) with ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
convert -size 320x180 gradient:'#3a78c8-#f2c98a' \
  -fill '#ffe07a' -draw 'circle 250,50 250,72' \
  -fill '#4d4d4d' -draw 'polygon 0,180 320,180 200,110 120,110' \
  -fill '#e8e8e8' -draw 'polygon 158,180 162,180 161,112 159,112' \
  -depth 8 -type TrueColor -strip screenshots/sample.png
