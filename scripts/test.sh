#!/usr/bin/env bash
# Builds everything and runs every test: the native suites, then the Windows suites under Wine.
# Where this host runs 32-bit programs the Windows suites are the i686 tree's. Where it cannot
# (or with QUILLON_NO_IA32=1) they are the x86_64 tree's, run by Wine's 64-bit loader, and the
# suites that need a 32-bit process (ctest label ia32-only) run in the i686 tree inside the test
# VM (scripts/vm-run.sh), in one boot. QUILLON_NO_VM=1 leaves the VM out for a quick run: those
# suites are then reported as skipped, and the summary says so.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# shellcheck source=host-ia32.sh
source scripts/host-ia32.sh
# shellcheck source=lib/wine_prefix.sh
source scripts/lib/wine_prefix.sh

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

# The ia32-only suites of build/win32 in the test VM, through one ctest there. The clean 32-bit
# Wine prefix is made in the VM once; every prefix those suites use is copied from it here first.
run_ia32_suites_in_vm() {
  local vm_started prefix_seconds=0 prefix clean log="$logs/ia32-only.log"
  vm_started=$(date +%s)
  clean=$(wine_clean_prefix wineprefix)
  if [ ! -f "$clean/system.reg" ]; then
    echo "== the test VM makes the clean 32-bit Wine prefix (once)"
    if ! bash scripts/vm-run.sh scripts/wine-run.sh --prepare; then
      echo "FAILED: the test VM could not make the 32-bit Wine prefix" | tee "$log"
      status=1
      vm_note="VM part failed after $(($(date +%s) - vm_started)) s"
      return
    fi
    prefix_seconds=$(($(date +%s) - vm_started))
  fi
  for prefix in "$here/build/wineprefix" $(ctest --test-dir build/win32 -L ia32-only \
      -LE win64-twin --show-only=json-v1 | grep -o '"QUILLON_WINEPREFIX=[^"]*"' | sed 's/^"[^=]*=//; s/"$//'); do
    wine_prefix_copy "$clean" "$prefix" || status=1
  done
  local cpus="${QUILLON_VM_CPUS:-$(nproc)}" code=0
  QUILLON_VM_CPUS="$cpus" bash scripts/vm-run.sh ctest --output-on-failure -j "$cpus" \
    --test-dir build/win32 -L ia32-only -LE win64-twin --repeat until-pass:2 2>&1 | tee "$log" || code=$?
  grep -q '^100% tests passed' "$log" || status=1
  [ "$code" -ne 125 ] || echo "FAILED: the test VM did not run the suites that need a 32-bit process"
  vm_note="VM part $(($(date +%s) - vm_started)) s"
  [ "$prefix_seconds" = 0 ] || vm_note+=" (making the clean prefix $prefix_seconds s)"
}

# Names the tests that passed only on their second run in a ctest log (--repeat until-pass:2).
passed_on_retry() {
  awk '
    match($0, /Test +#[0-9]+: [^ ]+ /) {
      name = substr($0, RSTART, RLENGTH); sub(/^Test +#[0-9]+: /, "", name); sub(/ $/, "", name)
      if ($0 ~ / Passed +[0-9.]+ sec/) passed[name] = 1
      else if ($0 ~ /\*\*\*/) failed[name] = 1
    }
    END { for (name in passed) if (name in failed) print name }' "$@" | sort | tr '\n' ' '
}

run_ctest native --test-dir build/native
# The libFuzzer targets, built with clang and the sanitizers, each over the same 3000 inputs from
# a fixed seed (seconds); run them longer by hand with `bash scripts/fuzz.sh 600`.
QUILLON_FUZZ_RUNS=3000 bash scripts/fuzz.sh 2>&1 | tee "$logs/fuzz.log" || status=1
# A Windows test that failed is run once more: on a loaded machine a program under Wine now and
# then ends at once without printing anything. A real failure fails twice; a test that passed only
# on its second run is named in the summary.
vm_note=""
if quillon_host_runs_ia32; then
  run_ctest windows --test-dir build/win32 --repeat until-pass:2
  path="32-bit: the Windows suites ran in build/win32 (i686)"
else
  path="64-bit ($(quillon_ia32_reason)): the Windows suites ran in build/win64 under Wine's"
  path+=" 64-bit loader"
  if [ "${QUILLON_NO_VM:-0}" = 1 ]; then
    # Verbose, so that each skipped suite shows its reason.
    run_ctest ia32-only --test-dir build/win32 -L ia32-only -V
    path+="; the suites that need a 32-bit process were skipped (QUILLON_NO_VM=1)"
  else
    run_ia32_suites_in_vm
    path+="; the suites that need a 32-bit process ran in build/win32 inside the test VM"
    path+=" (the i686 installer window checks left to their x86_64 twins)"
    path+=" ($vm_note)"
  fi
  run_ctest windows --test-dir build/win64 --repeat until-pass:2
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
retried=$(passed_on_retry "$logs"/windows.log $(quillon_host_runs_ia32 || echo "$logs/ia32-only.log"))
echo
echo "== build $((built - started)) s, tests $((finished - built)) s"
echo "== path taken: $path"
[ -z "$retried" ] || echo "== passed only on a second run (intermittent, look into them): $retried"
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $status
