#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb display of its own (Wine needs one for
# windows and the clipboard), then stops the display and the command's wineserver.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/private_display.sh"
scratch="$(mktemp -d)"
private_display_start "$scratch"
trap 'private_display_stop; rm -rf "$scratch"' EXIT
"$@"
