#!/usr/bin/env bash
# scripts/release.sh with a certificate made here: the released installer is signed, the
# signature checks against that certificate, the package still reads whole after signing, and
# the printed hash and size are the file's. Unsigned, it is the built installer unchanged.
# Usage: release_test.sh REPOSITORY BUILT_INSTALLER
set -euo pipefail
repo="$1"
built="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Quillon test signer" -days 2 \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null

bash "$repo/scripts/release.sh" --reuse-build --cert "$work/cert.pem" --key "$work/key.pem" \
  --out "$work/signed" >"$work/signed.txt"
file="$work/signed/QuillonCamera.exe"
grep -qx "signed: yes" "$work/signed.txt" || fail "not reported as signed"
grep -qx "sha256: $(sha256sum "$file" | cut -d' ' -f1)" "$work/signed.txt" || fail "sha256 line"
grep -qx "size: $(stat -c %s "$file") bytes" "$work/signed.txt" || fail "size line"
grep -Eq '^package: .*signature [1-9][0-9]* bytes$' "$work/signed.txt" ||
  fail "the package does not see the signature"
grep -Eq '^  N5  ' "$work/signed.txt" || fail "the records are not listed"
osslsigncode verify -CAfile "$work/cert.pem" -in "$file" >"$work/verify.txt" 2>&1 ||
  { cat "$work/verify.txt" >&2; fail "the signature does not verify"; }

bash "$repo/scripts/release.sh" --reuse-build --out "$work/plain" >"$work/plain.txt"
cmp -s "$built" "$work/plain/QuillonCamera.exe" || fail "the unsigned release is not the build"
grep -qx "signed: no" "$work/plain.txt" || fail "reported as signed"

# A key without its certificate is refused before anything is built.
if bash "$repo/scripts/release.sh" --reuse-build --key "$work/key.pem" --out "$work/x" 2>/dev/null; then
  fail "--key alone was accepted"
fi
[[ ! -e "$work/x" ]] || fail "a refused run wrote something"

((failures == 0)) && echo "ok: release signs, verifies and reports the file"
exit $((failures != 0))
