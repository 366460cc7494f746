#!/usr/bin/env bash
# Builds both trees: build/win32 (MinGW i686, the Windows deliverables) and build/native.
# The native tree is told where the Windows stub is, so its tools and tests use the real one.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
jobs="${QUILLON_JOBS:-$(nproc)}"
cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j "$jobs"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLON_WIN32_BUILD_DIR="$here/build/win32" >/dev/null
cmake --build build/native -j "$jobs"
