# Sourced by the Wine tests of the real installer: a private display, an installer packed from a
# mod folder and a game folder to install into. Expects $stub, $pack, $wine_run, $scratch and
# $win64 (ON for the 64-bit tree) to be set; sets $view to the registry view of that tree.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/private_display.sh"

win() { echo "Z:$(echo "$1" | tr '/' '\\')"; }
view=32
case "$win64" in ON|on|1|TRUE|true) view=64 ;; esac

# Everything under a folder, names and contents, to compare before and after.
tree() { (cd "$1" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# pack_installer <manifest.json> <installer.exe>: packs the mod with quillon-pack onto the stub.
pack_installer() {
  "$wine_run" "$pack" --manifest "$(win "$1")" --stub "$(win "$stub")" \
    --out "$(win "$2")" > "$scratch/pack.log" 2>&1 || {
    local code=$?
    cat "$scratch/pack.log"
    [ "$code" -eq 77 ] && exit 77  # the Wine wrapper cannot run this tree's programs here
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
