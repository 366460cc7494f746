#!/usr/bin/env bash
# Fails when the engine (the package, action and game layers, their tests and test rigs
# included) includes the window's layers (ui/, controls/, app/, skin/): the engine, the command
# line's runs and their tests stand without them.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
pattern='#include "installer/(ui|controls|app|skin)/'
found="$(grep -rnE "$pattern" installer/package installer/actions installer/game \
           --include='*.h' --include='*.cpp' || true)"
if [[ -n "$found" ]]; then
  echo "the engine includes the window's layers:" >&2
  echo "$found" >&2
  exit 1
fi
echo "engine layers: no include of ui/, controls/, app/ or skin/"
