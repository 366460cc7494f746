#!/usr/bin/env bash
# Side by side under Wine, in the same run: one payload (QUILLON_BENCH_MIB MiB in 16 files, 256
# by default; half of them replace files the game folder has) installed by
#   cli     quillon.exe install <installer> --game <folder>  (also saves the replaced originals
#           into the uninstaller it writes)
#   hosted  the installer's window in hosted mode, started and driven by a host program
#   nsis    an NSIS installer of the same files, made with makensis ("SetCompress off", the same
#           machine type as the Quillon programs), silent install ("/S"), writing its uninstaller
# Each round resets the game folder, flushes dirty pages (sync) and runs the three in turn; the
# ratios against NSIS are taken round by round and printed as median [min, max] with the wall
# and processor times. Wine's own start is measured by programs that end at once (the stub with
# no package, "quillon.exe --help", the host program alone, an NSIS installer with no files):
# the run's own cost is its time less that start.
#
#   nsis_bench.sh <quillon.exe> <Quillon.exe> <quillon-pack> <host_check.exe> <wine-run.sh>
# quillon-pack may be the native tool or the Windows one (then run under Wine). The Wine prefix
# is QUILLON_WINEPREFIX (a kept one of the bench's own otherwise); QUILLON_BENCH_RUNS rounds (5),
# QUILLON_BENCH_DIR the scratch folder's parent (TMPDIR or /tmp). The scratch folder holds about
# five times the payload and is removed at the end.
set -euo pipefail
cli="$1"; stub="$2"; pack="$3"; host="$4"; wine_run="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mib="${QUILLON_BENCH_MIB:-256}"
runs="${QUILLON_BENCH_RUNS:-5}"
files=16

scratch_parent="${QUILLON_BENCH_DIR:-${TMPDIR:-/tmp}}"
root="$(mktemp -d "$scratch_parent/quillon-nsis-bench.XXXXXX")"
# A prefix of the bench's own, kept for the next run (making one takes long).
export QUILLON_WINEPREFIX="${QUILLON_WINEPREFIX:-$scratch_parent/quillon-nsis-bench-prefix}"
source "$here/../../scripts/lib/private_display.sh"
cleanup() {
  private_display_stop
  rm -rf "$root"
}
private_display_start "$root"
trap cleanup EXIT

win() { echo "Z:$(echo "$1" | tr '/' '\\')"; }
die() { echo "nsis_bench: $*" >&2; exit 1; }

for tool in makensis /usr/bin/time; do
  command -v "$tool" >/dev/null || die "$tool is missing (Debian packages nsis and time)"
done
case "$(file -b "$cli")" in
  *x86-64*) nsis_target=amd64-unicode ;;
  *) nsis_target=x86-unicode ;;
esac

# --- the payload, the game folder and the two installers -------------------------------------
echo "== making the payload: $files files, $mib MiB in all"
size_kib=$((mib * 1024 / files))
mkdir -p "$root/src" "$root/template/models" "$root/mod"
for i in $(seq 0 $((files - 1))); do
  head -c "${size_kib}K" /dev/urandom > "$root/src/part$i.img"
  # The even ones exist in the game folder already, with other bytes.
  if [ $((i % 2)) -eq 0 ]; then head -c "${size_kib}K" /dev/urandom > "$root/template/models/part$i.img"; fi
done
printf 'game' > "$root/template/gta_sa.exe"

{
  echo '{"mod": {"name": "Bench payload", "type": 1, "number": 4242, "game": 2, "published": true,'
  echo '         "description": "Side by side with NSIS."},'
  echo ' "actions": [{"copy": ['
  for i in $(seq 0 $((files - 1))); do
    sep=","; [ "$i" -eq $((files - 1)) ] && sep=""
    echo "   {\"source\": \"$root/src/part$i.img\", \"path\": \"models\\\\part$i.img\"}$sep"
  done
  echo ' ]}]}'
} > "$root/mod/manifest.json"
installer="$root/BenchMod.exe"
case "$(file -b "$pack")" in
  *PE32*)
    "$wine_run" "$pack" --manifest "$(win "$root/mod/manifest.json")" --stub "$(win "$stub")" \
      --out "$(win "$installer")" > "$root/pack.log" 2>&1 || { cat "$root/pack.log"; die "packing failed"; } ;;
  *)
    "$pack" --manifest "$root/mod/manifest.json" --stub "$stub" --out "$installer" \
      > "$root/pack.log" 2>&1 || { cat "$root/pack.log"; die "packing failed"; } ;;
esac

nsis_script() {  # nsis_script <out.exe> <with files: 0|1>
  echo 'Unicode true'
  echo "Target $nsis_target"
  echo 'SetCompress off'
  echo "OutFile \"$1\""
  echo 'Name "Bench payload"'
  echo 'RequestExecutionLevel user'
  echo 'InstallDir "$TEMP\bench"'
  echo 'Section'
  echo '  SetOutPath "$INSTDIR\models"'
  if [ "$2" = 1 ]; then
    for i in $(seq 0 $((files - 1))); do echo "  File \"$root/src/part$i.img\""; done
  fi
  echo '  CreateDirectory "$INSTDIR\Halvorn"'
  echo '  WriteUninstaller "$INSTDIR\Halvorn\uninstall.exe"'
  echo 'SectionEnd'
  echo 'Section "Uninstall"'
  echo 'SectionEnd'
}
nsis_script "$root/nsis.exe" 1 > "$root/nsis.nsi"
nsis_script "$root/nsis-empty.exe" 0 > "$root/nsis-empty.nsi"
for s in nsis nsis-empty; do
  makensis -V1 "$root/$s.nsi" > "$root/$s.log" 2>&1 || { cat "$root/$s.log"; die "makensis failed"; }
done
echo "installers: Quillon $(stat -c %s "$installer") B, NSIS $(stat -c %s "$root/nsis.exe") B" \
  "($(file -b "$root/nsis.exe" | cut -d, -f1); Quillon programs: $(file -b "$cli" | cut -d, -f1))"

# --- running and timing --------------------------------------------------------------------
game="$root/game"
reset_game() {
  rm -rf "$game"
  cp -r "$root/template" "$game"
  sync
}

# The prefix is made by the first program; afterwards the Wine server stays up for the whole
# bench, so no run pays for starting it.
"$wine_run" "$cli" --help > /dev/null 2>&1 || true
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=/usr/lib/wine/wineserver32
keep_server() { WINEPREFIX="$QUILLON_WINEPREFIX" "$server" -p 2>/dev/null || true; }
stop_server() { WINEPREFIX="$QUILLON_WINEPREFIX" "$server" -k 2>/dev/null || true; sleep 1; }
keep_server

# measure <name> <check> <program> <args...>: one run under Wine; appends "wall cpu peak_kib" to
# $root/<name>.times. <check> is a text the run's output must hold ("" for none).
measure() {
  local name="$1" check="$2" start end
  shift 2
  start=$(date +%s%N)
  if ! /usr/bin/time -f "%U %S %M" -o "$root/time.out" "$wine_run" "$@" > "$root/run.log" 2>&1; then
    case "$name" in start-*) ;; *) cat "$root/run.log"; die "$name failed" ;; esac
  fi
  end=$(date +%s%N)
  if [ -n "$check" ] && ! tr -d '\r' < "$root/run.log" | grep -qF -- "$check"; then
    cat "$root/run.log"; die "$name: no \"$check\" in its output"
  fi
  awk -v wall="$(( (end - start) / 1000 ))" '{ printf "%.4f %.4f %d\n", wall / 1e6, $1 + $2, $3 }' \
    "$root/time.out" >> "$root/$name.times"
}

installed() {  # the last file arrived whole
  cmp -s "$root/src/part$((files - 1)).img" "$game/models/part$((files - 1)).img" ||
    die "$1 did not install the payload"
}

game_win="$(win "$game")"
echo "== $runs rounds"
for round in $(seq 1 "$runs"); do
  reset_game
  measure cli "" "$cli" install "$(win "$installer")" --game "$game_win"
  installed cli
  reset_game
  measure hosted "code 40513" "$host" host "$(win "$installer")" "$game_win\\" "Quillon bench host"
  installed hosted
  reset_game
  measure nsis "" "$root/nsis.exe" /S "/D=$game_win"
  installed nsis
  # Wine's start: programs that end at once.
  measure start-stub "" "$stub"
  measure start-cli "" "$cli" --help
  measure start-host "" "$host" wait 0
  measure start-nsis "" "$root/nsis-empty.exe" /S "/D=$(win "$root/empty")"
  # The same with no Wine server running, as a user's first Wine program finds it.
  stop_server
  measure start-cold "" "$stub"
  stop_server
  keep_server
  echo "  round $round done"
done

# --- figures -----------------------------------------------------------------------------------
# stats <file> <column>: median, min and max of a column.
stats() {
  awk -v c="$2" '{ print $c }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                              printf "%.3f [%.3f, %.3f]", m, v[1], v[NR] }'
}
# ratio <a> <b> <column>: a/b round by round.
ratio() {
  paste -d' ' "$root/$1.times" "$root/$2.times" |
    awk -v c="$3" '{ print $c / $(c + 3) }' > "$root/ratio"
  stats "$root/ratio" 1
}
# own <name> <start names...>: the run less Wine's start, round by round.
own() {
  local name="$1" files_list=("$root/$1.times")
  shift
  for s in "$@"; do files_list+=("$root/start-$s.times"); done
  paste -d' ' "${files_list[@]}" | awk '{ w = $1; for (i = 4; i <= NF; i += 3) w -= $i; print w }' \
    > "$root/own"
  stats "$root/own" 1
}

echo
echo "payload $mib MiB in $files files, half replacing files; $runs rounds; median [min, max]"
printf "%-8s %-26s %-26s %s\n" "" "wall s" "cpu s" "peak KiB (wine process)"
for n in cli hosted nsis start-stub start-cli start-host start-nsis start-cold; do
  printf "%-10s %-26s %-26s %s\n" "$n" "$(stats "$root/$n.times" 1)" "$(stats "$root/$n.times" 2)" \
    "$(stats "$root/$n.times" 3 | cut -d' ' -f1 | cut -d. -f1)"
done
echo
echo "ratios to NSIS, round by round (goal: at most 0.8)"
echo "  cli    / nsis  wall $(ratio cli nsis 1)   cpu $(ratio cli nsis 2)"
echo "  hosted / nsis  wall $(ratio hosted nsis 1)"
echo "  (no processor ratio for hosted: Wine starts the installer outside the host program's"
echo "  process tree, so its processor time is not counted; its cpu column is the host's own)"
echo
echo "the run's own wall time, less Wine's start (the same programs ending at once)"
echo "  cli     $(own cli cli) s"
echo "  hosted  $(own hosted host stub) s   (host program and installer: two Wine starts)"
echo "  nsis    $(own nsis nsis) s"
paste -d' ' "$root/cli.times" "$root/start-cli.times" "$root/nsis.times" "$root/start-nsis.times" |
  awk '{ print ($1 - $4) / ($7 - $10) }' > "$root/ratio"
echo "  own cost cli / nsis  $(stats "$root/ratio" 1)"
echo "(the Wine server is kept running between runs; start-cold is the stub's start without it)"
