#!/usr/bin/env bash
# Builds everything and runs every test: the native suites, then the Windows suites under Wine.
# Where this host runs 32-bit programs the Windows suites are the i686 tree's. Where it cannot
# (or with QUILLON_NO_IA32=1) they are the x86_64 tree's, run by Wine's 64-bit loader, and the
# suites that need a 32-bit process are reported as skipped with the reason.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# shellcheck source=host-ia32.sh
source scripts/host-ia32.sh

started=$(date +%s)
bash scripts/build.sh
built=$(date +%s)

jobs="${QUILLON_JOBS:-$(nproc)}"
logs="$here/build/test-logs"
mkdir -p "$logs"
status=0
run_ctest() {  # <log name> <ctest arguments...>
  local log="$logs/$1.log"
  shift
  ctest --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log" || true
  grep -q '^100% tests passed' "$log" || status=1
}

run_ctest native --test-dir build/native
# The libFuzzer targets, built with clang and the sanitizers, each over the same 3000 inputs from
# a fixed seed (seconds); run them longer by hand with `bash scripts/fuzz.sh 600`.
QUILLON_FUZZ_RUNS=3000 bash scripts/fuzz.sh 2>&1 | tee "$logs/fuzz.log" || status=1
# A Windows test that failed is run once more: on a loaded machine a program under Wine now and
# then ends at once without printing anything. A real failure fails twice.
if quillon_host_runs_ia32; then
  run_ctest windows --test-dir build/win32 --repeat until-pass:2
  path="32-bit: the Windows suites ran in build/win32 (i686)"
else
  # Verbose, so that each skipped suite shows its reason. It runs before the win64 suites so
  # that the last ctest summary printed is one of tests that really ran.
  run_ctest ia32-only --test-dir build/win32 -L ia32-only -V
  run_ctest windows --test-dir build/win64 --repeat until-pass:2
  path="64-bit ($(quillon_ia32_reason)): the Windows suites ran in build/win64 under Wine's"
  path+=" 64-bit loader; the suites that need a 32-bit process were skipped"
fi
finished=$(date +%s)

# One count over every ctest run above. ctest counts a skipped test among the passed ones.
totals=$(cat "$logs"/native.log "$logs"/windows.log \
           $(quillon_host_runs_ia32 || echo "$logs/ia32-only.log") | awk '
  /tests passed, [0-9]+ tests? failed out of/ {
    for (i = 1; i <= NF; i++) if ($i == "of") total += $(i + 1)
    for (i = 1; i <= NF; i++) if ($(i + 1) ~ /^tests?$/ && $(i + 2) == "failed") failed += $i
  }
  /\(Skipped\)$/ { skipped++ }
  END { printf "%d %d %d", total - failed - skipped, failed, skipped }')
read -r passed failed skipped <<<"$totals"
echo
echo "== build $((built - started)) s, tests $((finished - built)) s"
echo "== path taken: $path"
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $status
