#!/usr/bin/env bash
# The soak run: the bot plays many levels headless in one claw process, and
# the run is checked for leaks and errors:
#   scripts/soak.sh [levels]        (default 500; outside the test command)
# It checks, from the trace's level records (docs/trace.md):
#   - the resident memory at the last level is less than 1 MB above the one
#     at level 50 (or at the middle level of a shorter run);
#   - the live engine objects at each level's end, outside the level's own
#     scene and less the assets the resource store keeps, are one figure
#     from the first level to the last, won or lost;
#   - the objects in the level's own scene are the same every time that
#     level ends the same way;
#   - the cached assets stop growing once every level has ended once;
#   - the run writes no error line and exits with 0.
# It prints the figures, keeps the run's files in a folder it names, and
# exits with 1 on a breach.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels="${1:-500}"
if ! [[ "$levels" =~ ^[1-9][0-9]*$ ]]; then
    echo "soak: the count of levels is a whole number of 1 or more, not \"$levels\"" >&2
    exit 2
fi
cd "$root"
out="$(mktemp -d "${TMPDIR:-/tmp}/claw-soak.XXXXXX")"
if ! scripts/build.sh default claw >"$out/build.txt" 2>&1; then
    tail -n 20 "$out/build.txt"
    echo "soak: BREACH: the claw executable did not build ($out/build.txt)"
    echo "soak: failed"
    exit 1
fi
echo "soak: $levels levels, files in $out"
start=$(date +%s.%N)
status=0
build/default/app/claw --headless --autoplay --levels "$levels" --seed 1 \
    --prefs "$out/prefs.json" --analytics "$out/analytics.jsonl" \
    --trace "$out/trace.jsonl" --trace-memory >"$out/log.txt" 2>"$out/errors.txt" || status=$?
end=$(date +%s.%N)

python3 - "$out" "$levels" "$status" "$start" "$end" <<'EOF'
import json, pathlib, sys

out = pathlib.Path(sys.argv[1])
levels, status = int(sys.argv[2]), int(sys.argv[3])
seconds = float(sys.argv[5]) - float(sys.argv[4])
RSS_GROWTH_LIMIT_KB = 1024
breaches = []

log = (out / "log.txt").read_text(errors="replace").splitlines()
errors = (out / "errors.txt").read_text(errors="replace").splitlines()
error_lines = [l for l in log + errors if l.startswith("[error]")]
if status != 0:
    breaches.append(f"claw exited with {status}")
if error_lines:
    breaches.append(f"{len(error_lines)} error line(s), the first: {error_lines[0]}")

trace = out / "trace.jsonl"
records = [json.loads(l) for l in trace.read_text().splitlines() if l] if trace.exists() else []
ends = [r for r in records if r["kind"] == "level"]
print(f"soak: {len(ends)} levels ended in {seconds:.1f} s"
      f" ({records[-1]['t'] if records else 0:.0f} s of game time)")
if len(ends) != levels:
    breaches.append(f"{len(ends)} of {levels} levels ended")

if ends:
    # Resident memory: from level 50 (the caches are warm by then) to the last.
    first = min(50, (len(ends) + 1) // 2)
    rss_first, rss_last = ends[first - 1]["residentKb"], ends[-1]["residentKb"]
    if rss_first is None or rss_last is None:
        breaches.append("the resident memory could not be read")
    else:
        growth = rss_last - rss_first
        marks = [n for n in (1, first, 100, 200, 300, 400, 500, len(ends)) if n <= len(ends)]
        print("soak: resident memory by level: " +
              ", ".join(f"{n}: {ends[n - 1]['residentKb']} kB" for n in sorted(set(marks))))
        print(f"soak: resident memory {rss_first} kB at level {first}, {rss_last} kB at level"
              f" {len(ends)}: {growth:+d} kB (limit {RSS_GROWTH_LIMIT_KB - 1:+d} kB)")
        if growth >= RSS_GROWTH_LIMIT_KB:
            breaches.append(f"resident memory grew by {growth} kB")

    # Live objects at each level's end. Outside the level's own scene, less
    # the assets the resource store keeps (it keeps each one once loaded, so
    # the first round through the levels adds to them), the game must be back
    # at one figure after every level, won or lost. The level's own scene
    # must hold the same objects every time that level ends the same way.
    outside = {}
    for number, end in enumerate(ends, 1):
        if end["levelObjects"] is None:
            breaches.append(f"level {number} ({end['level']}) has no scene of its own to count")
            break
        outside.setdefault(end["objects"] - end["levelObjects"] - end["assets"], []).append(number)
    if outside:
        figures = sorted(outside, key=lambda figure: outside[figure][0])
        print("soak: live objects after each level, outside the level's scene and less the"
              " cached assets: " + ", ".join(f"{figure} after {len(outside[figure])} level(s)"
                                             f" from level {outside[figure][0]}"
                                             for figure in figures))
        if len(figures) > 1:
            breaches.append(f"the live objects outside the level went from {figures[0]} to"
                            f" {figures[1]} at level {outside[figures[1]][0]}")

    in_level = {}
    for number, end in enumerate(ends, 1):
        if end["levelObjects"] is not None:
            plays = in_level.setdefault(f"{end['level']} {end['result']}", {})
            plays.setdefault(end["levelObjects"], []).append(number)
    print("soak: live objects in the level's scene at its end, by level and result:")
    for name, plays in sorted(in_level.items()):
        counts = list(plays)
        print(f"  {name}: {sum(map(len, plays.values()))} plays, {', '.join(map(str, counts))}")
        if len(counts) > 1:
            breaches.append(f"{name} left {counts[1]} objects in its scene at level"
                            f" {plays[counts[1]][0]}, {counts[0]} the first time")

    # The cached assets: once every level has ended once, the store holds
    # everything the run loads.
    names = [end["level"] for end in ends]
    first_round = max(names.index(name) for name in set(names)) + 1
    most_assets = max(end["assets"] for end in ends)
    print(f"soak: cached assets {ends[0]['assets']} after level 1,"
          f" {ends[first_round - 1]['assets']} once every level had ended (level {first_round}),"
          f" {most_assets} at most")
    if most_assets > ends[first_round - 1]["assets"]:
        breaches.append(f"cached assets grew past {ends[first_round - 1]['assets']} once every"
                        f" level was played (level {first_round}), to {most_assets}")

for breach in breaches:
    print(f"soak: BREACH: {breach}")
print("soak: " + ("failed" if breaches else "passed"))
sys.exit(1 if breaches else 0)
EOF
