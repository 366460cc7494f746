#!/usr/bin/env bash
# Fails when the engine (the package, action and game layers) includes the window's layers
# (ui/, controls/, app/): the engine, the command line's runs and their tests stand without
# them. Tests of the package layer are held to it too; those of the actions and game code
# still borrow the application's package rig.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
pattern='#include "installer/(ui|controls|app|skin)/'
found="$(grep -rnE "$pattern" installer/package \
           --include='*.h' --include='*.cpp' || true)"
found+="$(grep -rnE "$pattern" installer/actions installer/game \
            --include='*.h' --include='*.cpp' | grep -v '_test\.cpp:' || true)"
if [[ -n "$found" ]]; then
  echo "the engine includes the window's layers:" >&2
  echo "$found" >&2
  exit 1
fi
echo "engine layers: no include of ui/, controls/, app/ or skin/"
