#!/usr/bin/env bash
# Makes docs/screenshots/level_4x3.png, level_16x9.png and level_20x9.png:
# the first level played by the autoplay bot (seed 1), rendered headless nine
# seconds into the run on a 4:3 tablet, a 16:9 phone and a 20:9 phone with
# a notch (its safe-area insets given), to show the layout on every shape.
#   scripts/aspect-screenshots.sh [build/default/app/claw]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
claw="${1:-$root/build/default/app/claw}"
[ -x "$claw" ] || "$root/scripts/build.sh" default claw >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/docs/screenshots"
mkdir -p "$out"
frame=540
for shape in "4x3 768 1024 0,0,0,0" "16x9 540 960 0,0,0,0" "20x9 540 1200 44,0,24,0"; do
    read -r name width height insets <<< "$shape"
    rm -rf "$work/shots"
    "$claw" --headless --autoplay --seed 1 --frames "$frame" --width "$width" --height "$height" \
        --safe-insets "$insets" --prefs "$work/prefs.json" --analytics "$work/analytics.jsonl" \
        --screenshot-dir "$work/shots" --screenshot-every "$frame" > /dev/null
    cp "$work/shots/frame_$(printf "%05d" "$frame").png" "$out/level_$name.png"
    echo "$out/level_$name.png"
done
