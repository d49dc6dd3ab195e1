#!/usr/bin/env bash
# Makes the screenshots in docs/screenshots/, each played by the autoplay bot
# (seed 1) and rendered headless by the game itself:
# - level_NN.png: each level of the shipped level list that brings a new
#   idea (docs/levels.md), played alone (so its label reads LEVEL 1) at
#   540 x 960, about ten seconds into the level;
# - level_4x3.png, level_16x9.png, level_20x9.png: the first level nine
#   seconds into the run on a 4:3 tablet, a 16:9 phone and a 20:9 phone with
#   a notch (its safe-area insets given), to show the layout on every shape.
#   scripts/doc-screenshots.sh [build/default/app/claw]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
claw="${1:-$root/build/default/app/claw}"
[ -x "$claw" ] || "$root/scripts/build.sh" default claw >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/docs/screenshots"
mkdir -p "$out"

# shoot FRAME OUTPUT [claw options...]: the frame FRAME of a bot run, as OUTPUT.
shoot() {
    local frame="$1" output="$2"
    shift 2
    rm -rf "$work/shots"
    "$claw" --headless --autoplay --seed 1 --frames "$frame" --prefs "$work/prefs.json" \
        --analytics "$work/analytics.jsonl" --screenshot-dir "$work/shots" \
        --screenshot-every "$frame" "$@" > /dev/null
    cp "$work/shots/frame_$(printf '%05d' "$frame").png" "$out/$output"
    echo "docs/screenshots/$output"
}

mapfile -t levels < <(python3 -c '
import json, re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
print("\n".join(json.loads(text)["levels"]))' "$root/assets/modules/level_database.json")
# The levels that bring something new: the first catch, poles, barriers,
# bombs, rows, toys beside obstacles, the sliding barrier, clusters, the
# turning arm, the gate, the pendulum and the narrowing lane.
for number in 1 2 3 4 5 6 7 9 10 13 16 19; do
    i=$((number - 1))
    level="${levels[$i]}"
    rm -rf "$work/assets"
    cp -r "$root/assets" "$work/assets"
    printf '{"$type": "SceneLevelDatabase", "levels": ["%s"]}\n' "$level" \
        > "$work/assets/modules/level_database.json"
    printf '{"scenes": ["scenes/splash.json", "scenes/game.json", "%s"]}\n' "$level" \
        > "$work/assets/build_list.json"
    shoot 690 "level_$(printf '%02d' $((i + 1))).png" --assets "$work/assets"
done

for shape in "4x3 768 1024 0,0,0,0" "16x9 540 960 0,0,0,0" "20x9 540 1200 44,0,24,0"; do
    read -r name width height insets <<< "$shape"
    shoot 540 "level_$name.png" --width "$width" --height "$height" --safe-insets "$insets"
done
