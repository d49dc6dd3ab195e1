#!/usr/bin/env python3
"""Makes a claw level at a chosen difficulty: from a seed it lays out a
level of the given length, theme and obstacle kinds, plays it with the
autoplay bot at the three skills (claw --report), and makes it harder or
easier (runner speed, spacing, how many toys sit by obstacles, how fast the
obstacles move) until each skill's win rate is within the tolerance of its
target, printing each round. The file it writes is an ordinary level scene,
with a comment saying how it was made; list it in the level database and
the build list to play it (docs/levels.md).

    scripts/generate_level.py --seed 7 --casual 0.6 --out assets/levels/level_31.json
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "scripts"))
import lay_out_levels  # noqa: E402  (the layout of the shipped levels)

KINDS = ["pole", "bomb", "barrier", "slide", "spin", "swing", "gate", "lane"]
SKILLS = ["sharp", "casual", "clumsy"]


# Difficulty runs from 0 (easy) to MostDifficult; the shipped levels span
# about 0 to 1.
MostDifficult = 2.0


def beat_for(kind, d, rng):
    """A beat of `kind` at difficulty d."""
    if kind in ("pole", "bomb"):
        return ("near" + kind) if rng.random() < d else kind
    if kind == "barrier":
        return "barrier"
    if kind == "slide":
        return "slide:%.1f" % (2.0 + 2.5 * d)
    if kind == "spin":
        return "spin:%d" % (rng.choice([-1, 1]) * round(60 + 50 * d))
    if kind == "swing":
        return "swing:%.1f" % (2.6 - 0.5 * d)
    if kind == "gate":
        t = 1.6 - 0.4 * d
        return "gate:%.1f/%.1f" % (t, t)
    if kind == "lane":
        return "lane:%.1f/%.1f" % (7.5 - 0.6 * d, 6.5 - 0.8 * d)
    raise ValueError(kind)


def layout(seed, d, length, kinds):
    """The beats, runner speed, down speed and gap of a level at difficulty d."""
    rng = random.Random(seed)
    speed = round(4.5 + 1.6 * d, 1)
    gap = round(8.0 - 2.0 * d, 1)
    risky = min(0.95, 0.25 + 0.45 * d)
    beats = ["t"]
    # Laid out as it goes, to know how far along the track the beats reach.
    track = lay_out_levels.Layout(random.Random(0), gap)
    track.beat("t")
    while track.z < length - 36:
        if rng.random() < risky:
            beats.append(beat_for(rng.choice(kinds), d, rng))
        else:
            beats.append(rng.choice(["t", "t", "row", "cluster"]))
        track.beat(beats[-1])
    beats.append("t")
    return " ".join(beats), speed, round(15 + 2.0 * d, 1), gap


def play(claw, assets, level_text, runs, seed, jobs):
    """The win rate per skill of the level, played `runs` times per skill."""
    (assets / "levels" / "generated.json").write_text(level_text)
    report = assets.parent / "report"
    result = subprocess.run([str(claw), "--report", str(report), "--report-runs", str(runs),
                             "--seed", str(seed), "--jobs", str(jobs), "--assets", str(assets)],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("generate_level: the report failed:\n" + result.stderr.strip())
    level = json.loads((report / "report.json").read_text())["levels"][0]
    return {s["skill"]: s["winRate"] for s in level["skills"]}


def fail(message):
    """A bad argument or an output that cannot be written: one line, exit code 2."""
    print("generate_level: " + message, file=sys.stderr)
    sys.exit(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=1, help="the layout's seed (default 1)")
    parser.add_argument("--sharp", type=float, default=1.0, help="target win rate of the sharp bot (1)")
    parser.add_argument("--casual", type=float, default=0.7, help="target win rate of the casual bot (0.7)")
    parser.add_argument("--clumsy", type=float, default=None,
                        help="target win rate of the clumsy bot (default: not aimed at)")
    parser.add_argument("--tolerance", type=float, default=0.1, help="how near each target (0.1)")
    parser.add_argument("--length", type=int, default=180, help="track length, 100 to 400 (180)")
    parser.add_argument("--theme", default="candy", choices=sorted(lay_out_levels.THEMES))
    parser.add_argument("--kinds", default=",".join(KINDS),
                        help="obstacle kinds allowed, from " + ",".join(KINDS))
    parser.add_argument("--name", default="Generated", help="the level's name in its comment")
    parser.add_argument("--runs", type=int, default=12, help="runs per skill each round (12)")
    parser.add_argument("--rounds", type=int, default=10, help="most rounds of adjusting (10)")
    parser.add_argument("--jobs", type=int, default=4, help="runs played at once (4)")
    parser.add_argument("--claw", default=str(ROOT / "build/default/app/claw"), help="the claw executable")
    parser.add_argument("--out", required=True, help="the level file to write")
    a = parser.parse_args()

    kinds = [k.strip() for k in a.kinds.split(",") if k.strip()]
    bad = [k for k in kinds if k not in KINDS]
    if bad or not kinds:
        parser.error("--kinds takes some of %s, not %r" % (",".join(KINDS), a.kinds))
    if not 100 <= a.length <= 400:
        parser.error("--length takes 100 to 400, not %d" % a.length)
    targets = {"sharp": a.sharp, "casual": a.casual}
    if a.clumsy is not None:
        targets["clumsy"] = a.clumsy
    for skill, target in targets.items():
        if not 0.0 <= target <= 1.0:
            parser.error("--%s takes a win rate from 0 to 1, not %g" % (skill, target))
    claw = Path(a.claw)
    if not claw.is_file():
        fail("no claw executable at %s (scripts/build.sh default claw)" % claw)
    out = Path(a.out)
    if not out.parent.is_dir():
        fail("the folder %s does not exist" % out.parent)
    # Before the rounds are played, not after: a read-only folder.
    if not os.access(out.parent, os.W_OK):
        fail("the folder %s cannot be written" % out.parent)

    found = re.search(r"level_(\d+)", out.name)
    number = int(found.group(1)) if found else 0
    work = Path(tempfile.mkdtemp(prefix="claw_generate_"))
    try:
        assets = work / "assets"
        shutil.copytree(ROOT / "assets", assets)
        (assets / "modules/level_database.json").write_text(
            '{"$type": "SceneLevelDatabase", "levels": ["levels/generated.json"]}\n')
        (assets / "build_list.json").write_text(
            '{"scenes": ["scenes/splash.json", "scenes/game.json", "levels/generated.json"]}\n')
        started = time.monotonic()
        low, high, d = 0.0, MostDifficult, 0.5
        best = None
        for round_number in range(1, a.rounds + 1):
            beats, speed, down, gap = layout(a.seed, d, a.length, kinds)
            plan = (a.name, "Generated at difficulty %.2f." % d, a.theme, speed, down, gap, beats)
            text_path = work / "level.json"
            lay_out_levels.write_level(number, plan, work, how="// (being generated)", seed=a.seed,
                                       path=text_path)
            rates = play(claw, assets, text_path.read_text(), a.runs, a.seed, a.jobs)
            misses = {s: rates[s] - t for s, t in targets.items()}
            worst = max(abs(m) for m in misses.values())
            print("round %d: difficulty %.2f, speed %.1f, gap %.1f: %s  (%.1f s)" % (
                round_number, d, speed, gap,
                ", ".join("%s %.2f" % (s, rates[s]) + (" (aim %.2f)" % targets[s] if s in targets else "")
                          for s in SKILLS), time.monotonic() - started), flush=True)
            if best is None or worst < best[0]:
                best = (worst, d, plan, rates, round_number)
            if worst <= a.tolerance:
                break
            # Too easy for those aimed at (mostly above their targets): harder.
            easier_than_wanted = sum(misses.values()) > 0
            if easier_than_wanted:
                low = d
            else:
                high = d
            following = (low + high) / 2
            if abs(following - d) < 0.01:
                break  # at an end of the range: no level of these kinds is nearer
            d = following
        worst, d, plan, rates, round_number = best
        how = ("// Generated by scripts/generate_level.py --seed %d --length %d --theme %s --kinds %s %s\n"
               "// --tolerance %g --runs %d: difficulty %.2f, found in round %d; measured win rates %s."
               % (a.seed, a.length, a.theme, ",".join(kinds),
                  " ".join("--%s %g" % (s, t) for s, t in targets.items()), a.tolerance, a.runs, d,
                  round_number, ", ".join("%s %.2f" % (s, rates[s]) for s in SKILLS)))
        try:
            lay_out_levels.write_level(number, plan, out.parent, how=how, seed=a.seed, path=out)
        except OSError as error:
            fail("%s cannot be written: %s" % (out, error.strerror or error))
        verdict = "within" if worst <= a.tolerance else "NOT within"
        print("generate_level: wrote %s (%s %.2f of every target, %.1f s)" % (
            out, verdict, a.tolerance, time.monotonic() - started))
        return 0 if worst <= a.tolerance else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
