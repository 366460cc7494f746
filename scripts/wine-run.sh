#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix (created on first use).
#
# Hosts that can run 32-bit Linux programs use Debian's `wine` launcher and the prefix
# build/wineprefix. Elsewhere (or with QUILLON_NO_IA32=1) only Wine's 64-bit loader can start:
# it is called directly, with a prefix of its own made without any 32-bit process, and a 32-bit
# program is not started at all: the wrapper says why and exits with 77, which ctest reports as
# skipped.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=host-ia32.sh
source "$here/scripts/host-ia32.sh"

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

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

if quillon_host_runs_ia32; then
  export WINEPREFIX="${QUILLON_WINEPREFIX:-$here/build/wineprefix}"
  loader=(wine)
  boot=(wineboot --init)
  server=(wineserver)
else
  if [ "$(pe_machine "${1:-}")" = i386 ]; then
    echo "skipped: ${1##*/} is a 32-bit program and this host cannot run 32-bit programs" \
      "($(quillon_ia32_reason))"
    exit $skip_code
  fi
  export WINEPREFIX="${QUILLON_WINEPREFIX:-$here/build/wineprefix64}"
  export WINELOADER=/usr/lib/wine/wine64
  export WINESERVER=/usr/lib/wine/wineserver64
  loader=("$WINELOADER")
  boot=("$WINELOADER" wineboot --init)
  server=("$WINESERVER")
fi

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "${boot[@]}" >/dev/null 2>&1 || true
    "${server[@]}" -w || true
  fi
) 9>"$WINEPREFIX.lock"
exec "${loader[@]}" "$@"
