#!/usr/bin/env bash
# The soak run: the bot plays many levels headless in one claw process, and
# the run is checked for leaks and errors:
#   scripts/soak.sh [levels]        (default 500; outside the test command)
# It checks, from the trace's level records (docs/trace.md):
#   - the resident memory at the last level is less than 1 MB above the one
#     at level 50 (or at the middle level of a shorter run);
#   - the live engine objects at each level's end, less the cached assets,
#     are the same figure every time that level is played;
#   - the cached assets stop growing once every level has been played;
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
scripts/build.sh default claw >/dev/null

out="$(mktemp -d "${TMPDIR:-/tmp}/claw-soak.XXXXXX")"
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

    # Live objects at each level's end. The resource store keeps every asset
    # once loaded, so the first round through the levels adds to it; less
    # those, the same level must leave the same count every time it ends the
    # same way (a victory's screen is not a defeat's).
    by_level = {}
    assets_complete = None
    for number, end in enumerate(ends, 1):
        plays = by_level.setdefault(f"{end['level']} {end['result']}", [])
        if plays and assets_complete is None:
            assets_complete = ends[number - 2]["assets"]
        plays.append((number, end["objects"], end["assets"]))
    print("soak: live objects at the level's end (less the cached assets), by level and result:")
    for name, plays in by_level.items():
        figures = sorted({objects - assets for _, objects, assets in plays})
        print(f"  {name}: {len(plays)} plays, {', '.join(map(str, figures))}"
              f" (with the assets: {plays[0][1]} first, {plays[-1][1]} last)")
        if len(figures) > 1:
            number, objects, assets = next(p for p in plays if p[1] - p[2] != figures[0])
            breaches.append(f"{name} left {objects - assets} objects at level {number},"
                            f" {plays[0][1] - plays[0][2]} the first time")
    most_assets = max(end["assets"] for end in ends)
    print(f"soak: cached assets {ends[0]['assets']} after level 1, {most_assets} at most")
    if assets_complete is not None and most_assets > assets_complete:
        breaches.append(f"cached assets grew past {assets_complete} after every level was"
                        f" played, to {most_assets}")

for breach in breaches:
    print(f"soak: BREACH: {breach}")
print("soak: " + ("failed" if breaches else "passed"))
sys.exit(1 if breaches else 0)
EOF
