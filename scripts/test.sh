#!/usr/bin/env bash
# Builds everything and runs every test: the native suites, then the Windows suites under Wine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/build.sh
jobs="${QUILLON_JOBS:-$(nproc)}"
status=0
ctest --test-dir build/native --output-on-failure -j "$jobs" || status=1
ctest --test-dir build/win32 --output-on-failure -j "$jobs" || status=1
exit $status
