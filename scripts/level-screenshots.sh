#!/usr/bin/env bash
# Makes docs/screenshots/level_NN.png: each level of the shipped level list,
# played alone by the autoplay bot (seed 1) and rendered headless at 540 x 960,
# eleven and a half seconds into the run (about ten seconds into the level).
#   scripts/level-screenshots.sh [build/default/app/claw]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
claw="${1:-$root/build/default/app/claw}"
[ -x "$claw" ] || "$root/scripts/build.sh" default claw >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/docs/screenshots"
mkdir -p "$out"
frame=690
mapfile -t levels < <(python3 -c '
import json, re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
print("\n".join(json.loads(text)["levels"]))' "$root/assets/modules/level_database.json")
for i in "${!levels[@]}"; do
    level="${levels[$i]}"
    n=$(printf "%02d" $((i + 1)))
    rm -rf "$work/assets" "$work/shots"
    cp -r "$root/assets" "$work/assets"
    printf '{"$type": "SceneLevelDatabase", "levels": ["%s"]}\n' "$level" \
        > "$work/assets/modules/level_database.json"
    printf '{"scenes": ["scenes/splash.json", "scenes/game.json", "%s"]}\n' "$level" \
        > "$work/assets/build_list.json"
    "$claw" --headless --autoplay --seed 1 --frames "$frame" --assets "$work/assets" \
        --prefs "$work/prefs.json" --analytics "$work/analytics.jsonl" \
        --screenshot-dir "$work/shots" --screenshot-every "$frame" > /dev/null
    cp "$work/shots/frame_$(printf '%05d' "$frame").png" "$out/level_$n.png"
    echo "docs/screenshots/level_$n.png: $level"
done
