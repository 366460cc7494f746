# Sourced by scripts/wine-run.sh and scripts/test.sh: Wine prefixes made as copies of a clean one.
# wineboot takes minutes in the emulated test VM, and writing a prefix's 1.3 GB through the VM's
# 9p share is as slow, while a copy on the host takes seconds: so the host copies the prefixes
# the VM's tests will use before the VM starts (wine_prefix_copy), and the VM makes only the clean
# one, once.

# wine_clean_prefix <wineprefix|wineprefix64>: where the clean prefix of that kind is kept. It is
# made once per machine and Wine version, outside any checkout, so a fresh clone (CI's, a new work
# tree) copies it instead of waiting for wineboot again (minutes in the test VM).
wine_clean_prefix() {
  local cache="${QUILLON_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quillon}" version
  version=$(dpkg-query -W -f='${Version}' wine 2>/dev/null || echo unknown)
  echo "$cache/$1-clean-${version//[^A-Za-z0-9.+-]/_}"
}

# wine_prefix_copy <clean> <prefix>: <prefix> as a copy of <clean> (a prefix wineboot finished),
# unless it is a finished prefix already. Safe when run at the same time for the same prefix.
wine_prefix_copy() {
  local clean="$1" prefix="$2"
  [ -f "$prefix/system.reg" ] && return 0
  [ -f "$clean/system.reg" ] || { echo "wine-prefix: no clean prefix at $clean" >&2; return 1; }
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ -d "$prefix" ] && [ ! -f "$prefix/system.reg" ]; then
      cp -a "$clean/." "$prefix/"  # one a wineboot left unfinished
    elif [ ! -d "$prefix" ]; then
      rm -rf "$prefix.new"
      cp -a "$clean" "$prefix.new"
      mv -T "$prefix.new" "$prefix"
    fi
  ) 9>"$prefix.lock"
}
