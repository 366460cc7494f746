#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix (created on first use).
#
# Hosts that can run 32-bit Linux programs (and the test VM, scripts/vm-run.sh) use Debian's
# `wine` launcher and the prefix build/wineprefix. Elsewhere (or with QUILLON_NO_IA32=1) only
# Wine's 64-bit loader can start: it is called directly, with a prefix of its own made without any
# 32-bit process, and a 32-bit program is not started at all: the wrapper says why on a line
# starting "skipped on this host: " (ctest reads that line as skipped) and exits with 77.
#
#   wine-run.sh <program> [arguments...]
#   wine-run.sh --can-run <program>   exits 0 when the program can run here; otherwise prints the
#                                     "skipped on this host: " line and exits with 77
#   wine-run.sh --prepare             makes the clean prefix (below) and exits
#
# Every prefix starts as a copy of a clean one made once per machine with wineboot (kept under
# ~/.cache/quillon; lib/wine_prefix.sh says why).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=host-ia32.sh
source "$here/scripts/host-ia32.sh"
# shellcheck source=lib/wine_prefix.sh
source "$here/scripts/lib/wine_prefix.sh"

skip_code=77

# Prints the PE machine of a Windows program ("i386", "x86_64"), or nothing for anything else
# (a program Wine finds on its own path, such as reg or winepath).
pe_machine() {
  local file="$1" offset machine
  [ -f "$file" ] || return 0
  [ "$(head -c 2 "$file")" = "MZ" ] || return 0
  offset=$(od -An -tu4 -j60 -N4 "$file" | tr -d ' ')
  [ -n "$offset" ] || return 0
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$file" | tr -d ' ')
  case "$machine" in
    014c) echo i386 ;;
    8664) echo x86_64 ;;
  esac
}

can_run_only=0
prepare_only=0
case "${1:-}" in
  --can-run) can_run_only=1; shift ;;
  --prepare) prepare_only=1; shift ;;
esac

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

if quillon_host_runs_ia32; then
  shared="$here/build/wineprefix"
  loader=(wine)
  boot=(wineboot --init)
  server=(wineserver)
else
  if [ "$(pe_machine "${1:-}")" = i386 ]; then
    echo "skipped on this host: ${1##*/} is a 32-bit program and this host cannot run 32-bit" \
      "programs ($(quillon_ia32_reason))"
    exit $skip_code
  fi
  shared="$here/build/wineprefix64"
  export WINELOADER=/usr/lib/wine/wine64
  export WINESERVER=/usr/lib/wine/wineserver64
  loader=("$WINELOADER")
  boot=("$WINELOADER" wineboot --init)
  server=("$WINESERVER")
fi
[ "$can_run_only" = 0 ] || exit 0
export WINEPREFIX="${QUILLON_WINEPREFIX:-$shared}"
clean=$(wine_clean_prefix "$(basename "$shared")")

# make_clean_prefix: the clean prefix, made once with wineboot.
make_clean_prefix() {
  [ -f "$clean/system.reg" ] && return 0
  (
    flock 9
    if [ ! -f "$clean/system.reg" ]; then
      rm -rf "$clean.new"
      WINEPREFIX="$clean.new" "${boot[@]}" >/dev/null 2>&1 || true
      WINEPREFIX="$clean.new" "${server[@]}" -w || true
      [ -f "$clean.new/system.reg" ] || { echo "wine-run: wineboot made no prefix" >&2; exit 1; }
      mv -T "$clean.new" "$clean"
    fi
  ) 9>"$clean.lock"
}

if [ "$prepare_only" = 1 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$clean")"
  make_clean_prefix
  [ "$prepare_only" = 0 ] || exit 0
  wine_prefix_copy "$clean" "$WINEPREFIX"
fi
exec "${loader[@]}" "$@"
