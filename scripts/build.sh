#!/usr/bin/env bash
# Builds the three trees: build/win32 (MinGW i686: the shipped Windows programs, the in-game DLLs
# and the game simulator), build/win64 (MinGW x86_64: the engine, the tools and their Windows
# tests, for hosts whose Wine runs only 64-bit programs; built everywhere so 64-bit faults show
# on every host) and build/native. The other trees are told where the i686 stub is, so their
# tools and tests use the real one.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
jobs="${QUILLON_JOBS:-$(nproc)}"
configure_and_build() {  # <tree> <cmake arguments...>
  local tree="$1"
  shift
  cmake -S . -B "build/$tree" -G Ninja "$@" >/dev/null
  cmake --build "build/$tree" -j "$jobs"
}
configure_and_build win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
configure_and_build win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQUILLON_WIN32_BUILD_DIR="$here/build/win32"
configure_and_build native -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLON_WIN32_BUILD_DIR="$here/build/win32"
