#!/usr/bin/env bash
# Builds the shipped camera installer, QuillonCamera.exe, from a clean tree (the committed HEAD
# exported into a scratch folder; uncommitted changes are not part of a release), signs it when
# given a certificate, and prints its SHA-256, its size and what it carries.
#
#   bash scripts/release.sh [--cert CERT.pem --key KEY.pem [--pass PASSWORD]] [--out FOLDER]
#                           [--reuse-build]
#
# --reuse-build builds in this checkout's build trees (configured as scripts/build.sh does)
# instead of a clean export: quicker, for tests. The result goes to FOLDER (default build/release).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cert="" key="" pass="" out="$here/build/release" reuse=0
usage() {
  sed -n '6,7p' "$0" | sed 's/^#  *//' >&2
  exit 2
}
while (($#)); do
  case "$1" in
    --cert) cert="${2:?}"; shift 2 ;;
    --key) key="${2:?}"; shift 2 ;;
    --pass) pass="${2:?}"; shift 2 ;;
    --out) out="${2:?}"; shift 2 ;;
    --reuse-build) reuse=1; shift ;;
    *) usage ;;
  esac
done
if [[ -n "$cert" && -z "$key" ]] || [[ -z "$cert" && -n "$key" ]]; then
  echo "release: --cert and --key go together" >&2
  exit 2
fi
for file in "$cert" "$key"; do
  [[ -z "$file" || -r "$file" ]] || { echo "release: cannot read $file" >&2; exit 2; }
done
jobs="${QUILLON_JOBS:-$(nproc)}"

if ((reuse)); then
  source_tree="$here"
  for tree in win32 native; do
    [[ -f "$here/build/$tree/CMakeCache.txt" ]] ||
      { echo "release: build/$tree is not configured (run scripts/build.sh)" >&2; exit 1; }
  done
  cmake --build "$here/build/win32" -j "$jobs" --target Quillon Hooks GUI Vantor >/dev/null
  cmake --build "$here/build/native" -j "$jobs" --target quillon quillon_camera_installer >/dev/null
else
  [[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ]] ||
    echo "release: uncommitted changes are left out (the release is HEAD's)" >&2
  source_tree="$(mktemp -d)"
  trap 'rm -rf "$source_tree"' EXIT
  git -C "$here" archive --format=tar HEAD | tar -x -C "$source_tree"
  echo "release: building $(git -C "$here" rev-parse --short HEAD) in $source_tree" >&2
  # The two trees the installer needs, configured as scripts/build.sh does; only its targets.
  (
    cd "$source_tree"
    cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/win32 -j "$jobs" --target Quillon Hooks GUI Vantor >/dev/null
    cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUILLON_WIN32_BUILD_DIR="$source_tree/build/win32" >/dev/null
    cmake --build build/native -j "$jobs" --target quillon quillon_camera_installer >/dev/null
  )
fi
built="$source_tree/build/native/QuillonCamera.exe"
quillon="$source_tree/build/native/tools/quillon/quillon"

mkdir -p "$out"
result="$out/QuillonCamera.exe"
rm -f "$result" "$result.tmp"
if [[ -n "$cert" ]]; then
  sign=(osslsigncode sign -certs "$cert" -key "$key" -n "Quillon first-person camera"
        -i "https://example.org/quillon" -h sha256 -in "$built" -out "$result.tmp")
  [[ -n "$pass" ]] && sign+=(-pass "$pass")
  "${sign[@]}" >/dev/null
  mv "$result.tmp" "$result"
else
  cp "$built" "$result"
fi
# The package must still read whole after signing.
"$quillon" inspect "$result" >"$out/inspect.txt"

echo "file: $result"
echo "signed: $([[ -n "$cert" ]] && echo yes || echo no)"
echo "sha256: $(sha256sum "$result" | cut -d' ' -f1)"
echo "size: $(stat -c %s "$result") bytes"
echo
cat "$out/inspect.txt"
