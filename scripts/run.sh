#!/usr/bin/env bash
# Sets everything up, builds and runs the claw game; arguments are passed on
# (claw --help lists them). Without arguments: with a display ($DISPLAY) the
# game opens in a window; without one it plays three levels headless with
# the autoplay bot and writes a few screenshots into ./claw-screenshots.
# The build's output goes to standard error, and the game starts in the
# folder this script was started from, so relative paths mean what they say.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" >&2
"$root/scripts/build.sh" default claw >&2
claw="$root/build/default/app/claw"
if [ $# -gt 0 ]; then
    exec "$claw" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$claw"
fi
shots="claw-screenshots"
echo "No display: playing three levels headless with the autoplay bot." >&2
"$claw" --headless --autoplay --levels 3 --screenshot-dir "$shots" --screenshot-every 600
echo "Screenshots are in $(pwd)/$shots" >&2
