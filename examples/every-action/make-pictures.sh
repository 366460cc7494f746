#!/usr/bin/env bash
# Draws the model picker's picture of the sample's car (a body, a cabin and two wheels) with
# ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
convert -size 100x75 gradient:'#dfe8f2-#9fb3c8' \
  -fill '#c8302a' -draw 'roundrectangle 10,34 90,54 6,6' \
  -fill '#c8302a' -draw 'polygon 30,34 40,22 64,22 74,34' \
  -fill '#bfe0ff' -draw 'polygon 36,33 43,25 61,25 68,33' \
  -fill '#202020' -draw 'circle 28,55 28,64' -draw 'circle 72,55 72,64' \
  -depth 8 -type TrueColor -strip pictures/411.png
