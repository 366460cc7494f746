# Sourced by the Wine tests of the real installer: a private display, an installer packed from a
# mod folder and a game folder to install into. Expects $stub, $pack, $wine_run, $scratch and
# $win64 (ON for the 64-bit tree) to be set; sets $view to the registry view of that tree.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/private_display.sh"

win() { echo "Z:$(echo "$1" | tr '/' '\\')"; }

# Display scaling (percent, 150 for 150 %): scale_display before private_display_start makes the
# screen as much larger, scale_prefix after it sets the prefix's DPI (LogPixels); the installer
# declares itself DPI aware and scales its windows. at_scale maps a logical client coordinate to
# the screen as the window does (rounded to the nearest pixel).
scale=100
scale_display() {
  scale="$1"
  [ "$scale" = 100 ] || export QUILLON_DISPLAY_SIZE="$((1280 * scale / 100))x$((800 * scale / 100))"
}
scale_prefix() {
  [ "$scale" = 100 ] && return 0
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f \
    >/dev/null 2>&1
}
at_scale() { echo $(( ($1 * scale * 96 / 100 + 48) / 96 )); }
view=32
case "$win64" in ON|on|1|TRUE|true) view=64 ;; esac

# Everything under a folder, names and contents, to compare before and after.
tree() { (cd "$1" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# pack_installer <manifest.json> <installer.exe>: packs the mod with quillon-pack onto the stub.
pack_installer() {
  "$wine_run" "$pack" --manifest "$(win "$1")" --stub "$(win "$stub")" \
    --out "$(win "$2")" > "$scratch/pack.log" 2>&1 || {
    local code=$?
    cat "$scratch/pack.log"  # says so when the Wine wrapper cannot run this tree's programs
    echo "FAIL: quillon-pack ended with exit code $code"
    exit 1
  }
}

# lay_out_game <folder>: a game folder with the game's program and one settings file the mods
# replace.
lay_out_game() {
  mkdir -p "$1/data" "$1/models" "$1/Halvorn"
  printf 'game' > "$1/gta_sa.exe"
  printf 'old settings\r\n' > "$1/data/settings.ini"
}

# wait_for_line <log> <text>: waits until a background helper has written <text> to its log.
wait_for_line() {
  for _ in $(seq 1 300); do grep -q "$2" "$1" 2>/dev/null && break; sleep 0.2; done
}

# find_window <caption>: the newest window of that exact caption, or nothing. Generous: on a
# loaded machine Wine can take long to bring a program up.
find_window() {
  local found=""
  for _ in $(seq 1 600); do
    found="$(xdotool search --name "^$1\$" 2>/dev/null | tail -n1 || true)"
    [ -n "$found" ] && break
    sleep 0.2
  done
  echo "$found"
}

# start_program <exe> <caption>: starts a program of the installer's kind in the background
# ($program) and waits until its window ($window) has come up and faded in. When none comes, the
# test fails with the screen as it was, the program's output and the open windows' names.
start_program() {
  "$wine_run" "$1" > "$scratch/program.log" 2>&1 &
  program=$!
  private_display_pids+=($program)
  window="$(find_window "$2")"
  if [ -z "$window" ]; then
    echo "FAIL: no window titled $2 (the screen as it was: $scratch/no-window.png)"
    import -window root "$scratch/no-window.png" 2>/dev/null || true
    cat "$scratch/program.log"; xdotool search --name . getwindowname %@ 2>/dev/null || true
    fail=1; return 1
  fi
  sleep 1.5  # the fade-in
}

# window_closes <caption>: waits until no window of that exact caption is visible; fails (1) when
# one still is after ten seconds.
window_closes() {
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# wait_for_program_end: waits for $program to end; its exit code in $ended (124: it did not end).
wait_for_program_end() {
  ended=124
  for _ in $(seq 1 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$program" 2>/dev/null; then echo "FAIL: the program did not end"; fail=1; return; fi
  ended=0
  wait "$program" || ended=$?
}
