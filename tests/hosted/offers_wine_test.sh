#!/usr/bin/env bash
# The real installer with partner offers listed in an offers.json beside it, clicked through
# with xdotool: the welcome page ("Next"), the offers page (captured before and after the user
# switches to the custom choice and leaves the first offer out), the run, and the finish page,
# which comes only after the offer kit's last report; "Finish" then ends the program. Pages are
# "opened in the browser" through Wine's winebrowser, pointed at a stub that only writes the
# address down: no browser and no network.
# With a scale (percent) it runs on a display of that DPI, where the window comes up scaled and
# every click lands at the scaled place.
#   offers_wine_test.sh <Quillon.exe> <quillon-pack.exe> <wine-run> <scratch> <64-bit> [scale]
set -euo pipefail
stub="$1"; pack="$2"; wine_run="$3"; scratch="$4"; win64="${5:-OFF}"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped on this host: $tool is missing"; exit 77; }
done
command -v wine >/dev/null || [ -x /usr/lib/wine/wine64 ] || { echo "skipped on this host: Wine is missing"; exit 77; }
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/installer_fixture.sh"
scale_display "${6:-100}"

# Places in the window's client area (installer/app/pages/page_layout.h and
# main_pages_offers.cpp): the install button, the custom choice and the first offer's box.
button_x=701
button_y=563
custom_x=30
custom_y=128
first_offer_x=50
first_offer_y=158

private_display_start "$scratch"
scale_prefix
fail=0

# The browser stub: winebrowser runs the first program of its list with the address.
opened="$scratch/opened.txt"
: > "$opened"
browser="$scratch/browser-stub"
cat > "$browser" <<STUB
#!/bin/sh
printf '%s\n' "\$@" >> "$opened"
STUB
chmod +x "$browser"
"$wine_run" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$browser" /f >/dev/null 2>&1
"$wine_run" reg add 'HKCU\Halvorn' /v Language /t REG_SZ /d EN /f >/dev/null 2>&1

mod="$scratch/mod"
mkdir -p "$mod/files"
printf 'new settings\r\n' > "$mod/files/settings.ini"
cat > "$mod/manifest.json" <<'JSON'
{
  "mod": {"name": "Offers test mod", "type": 1, "number": 4713, "game": 2, "published": true,
          "description": "Partner offers come from the offers.json beside this installer."},
  "actions": [{"copy": [{"source": "files/settings.ini", "path": "data/settings.ini"}]}]
}
JSON
installer="$scratch/OffersMod.exe"
pack_installer "$mod/manifest.json" "$installer"
cat > "$scratch/offers.json" <<'JSON'
{"offers": [
  {"title": "Example browser: a quick way to the web", "page": "https://offers.invalid/browser"},
  {"title": "Example player for music and films", "page": "https://offers.invalid/player"}
]}
JSON

game="$scratch/game"
lay_out_game "$game"
"$wine_run" reg add 'HKLM\SOFTWARE\Halvorn\GTA San Andreas' /v AutoPath /t REG_SZ \
  /d "$(win "$game")\\" /f "/reg:$view" >/dev/null 2>&1

start_program "$installer" "Offers test mod" || exit 1
capture() { import -window "$window" "$scratch/$1.png" 2>/dev/null || { echo "FAIL: capture $1"; fail=1; }; }
click() { xdotool mousemove --window "$window" "$(at_scale "$1")" "$(at_scale "$2")" click 1; sleep 0.5; }

capture welcome
# The window is the skin's 601 pixels high client at the scale (installer/app/main/tfrm_main.cpp).
height="$(identify -format '%h' "$scratch/welcome.png" 2>/dev/null || true)"
[ "$height" = "$(at_scale 601)" ] || { echo "FAIL: the window is ${height:-?} high at $scale %"; fail=1; }
click "$button_x" "$button_y"
capture offers
cmp -s "$scratch/welcome.png" "$scratch/offers.png" && { echo "FAIL: the offers page looks like the welcome page"; fail=1; }
click "$custom_x" "$custom_y"
click "$first_offer_x" "$first_offer_y"
capture offers-custom
[ -s "$opened" ] && { echo "FAIL: a page was opened before the run"; fail=1; }

click "$button_x" "$button_y"
for _ in $(seq 1 300); do grep -q player "$opened" && break; sleep 0.2; done
sleep 2  # the finish page's half second, and a margin
capture finish
echo "opened:"; cat "$opened"
grep -qx 'https://offers.invalid/player' "$opened" || { echo "FAIL: the chosen offer's page was not opened"; fail=1; }
grep -q browser "$opened" && { echo "FAIL: the offer left out was opened"; fail=1; }
grep -q 'new settings' "$game/data/settings.ini" || { echo "FAIL: the mod was not installed"; fail=1; }

# "Finish" exists only once the run has completed, after the kit's last report.
click "$button_x" "$button_y"
for _ in $(seq 1 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program" 2>/dev/null; then
  echo "FAIL: the installer did not end on Finish (the run never completed)"
  fail=1
else
  code=0
  wait "$program" || code=$?
  [ "$code" -eq 0 ] || { echo "FAIL: installer exit $code"; fail=1; }
fi

echo "captures in $scratch:"
ls "$scratch"/*.png
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
