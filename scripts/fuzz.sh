#!/usr/bin/env bash
# Builds the libFuzzer targets (package loader, archive readers, text and settings readers,
# registry file, the camera's Vantor.cfg, pictures, texture dictionaries, the font's metrics, the skin document, offers.json) with
# clang, AddressSanitizer and UBSan into build/fuzz, writes their seeds and runs each for the given
# number of seconds (default 5; run longer by hand, e.g. 600). With QUILLON_FUZZ_RUNS=N each runs N
# inputs from a fixed seed instead, the same inputs every time (the test command's way: its result
# does not depend on the machine's speed).
# A crash, a sanitizer report or a broken round trip fails the script; the input is kept in
# build/fuzz/findings.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
seconds="${1:-5}"
jobs="${QUILLON_JOBS:-$(nproc)}"
out=build/fuzz
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -g -O1"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
targets=(fuzz_package fuzz_archive fuzz_text fuzz_registry fuzz_vantor_cfg fuzz_picture fuzz_txd
  fuzz_font fuzz_skin fuzz_offers)
cmake --build "$out" -j "$jobs" --target fuzz_seeds "${targets[@]}"

rm -rf "$out/seeds"
"$out/fuzz/fuzz_seeds" "$out/seeds"
mkdir -p "$out/findings"
limit=(-max_total_time="$seconds")
if [ -n "${QUILLON_FUZZ_RUNS:-}" ]; then
  limit=(-runs="$QUILLON_FUZZ_RUNS" -seed=1)
  rm -rf "$out/corpus"
fi
status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/${target#fuzz_}"
  mkdir -p "$corpus"
  if ! "$out/fuzz/$target" "${limit[@]}" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$out/findings/$target-" -print_final_stats=1 \
      "$corpus" "$out/seeds/${target#fuzz_}" >"$out/$target.log" 2>&1; then
    echo "fuzz: $target found a failure; see $out/$target.log and $out/findings"
    tail -n 30 "$out/$target.log"
    status=1
  else
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$')
    echo "fuzz: $target ran ${runs:-?} inputs, no failure"
  fi
done
exit $status
