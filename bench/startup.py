#!/usr/bin/env python3
"""Start-up figures: each program is started several times and the median of
every step its --startup-report prints is shown, with the median time from
launch until the report arrives (counted from the process's start rather
than from main) and from launch to exit.

    bench/startup.py [--build build/default] [--runs 9] [--only NAME]

The starts measured: the claw game headless without rendering; headless
with rendering, twice: once ending at the first frame's read-back and once
writing it as a PNG screenshot; the engine's demo (one headless frame
written as PNG); and bench/bare_gl_read_back, the floor: the smallest
process that opens the renderer's kind of off-screen GL context the same
way, clears a frame of the game's size and reads it back.

The starts take turns, one of each per round, so that a change in the
machine's load falls on all of them alike. The script ends with the ratio
of claw's time from launch to the end of its first frame's read-back (the
rendered start without a screenshot: its report is printed right after the
read-back) over the bare process's time from launch to the end of its
read-back. Writing the PNG is left out of both sides: it is not part of
getting a frame, and the bare process has none to write. On a shared
machine run it as `taskset -c 2-14 bench/startup.py`.
"""


import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

STEP = re.compile(r"^\s*([0-9.]+) ms  (.+)$")


CLAW_READ_BACK = "claw headless, rendered, to the read-back"
BARE_READ_BACK = "bare GL process, to the read-back"
LAUNCH_TO_REPORT = "process: from launch to the report"


def starts(build, scratch):
    claw = os.path.join(build, "app", "claw")
    demo = os.path.join(build, "app", "engine_demo")
    bare = os.path.join(build, "bench", "bare_gl_read_back")
    prefs = ["--prefs", os.path.join(scratch, "prefs.json")]
    shots = os.path.join(scratch, "shots")
    rendered = [claw, "--headless", "--frames", "1", "--startup-report", "--screenshot-dir", shots]
    return {
        "claw headless": [claw, "--headless", "--frames", "1", "--startup-report"] + prefs,
        # Frame 1 is not a screenshot (every 2nd frame is), so the report
        # draws and reads it back itself and prints at once.
        CLAW_READ_BACK: rendered + ["--screenshot-every", "2"] + prefs,
        "claw headless, rendered, PNG written": rendered + ["--screenshot-every", "1"] + prefs,
        "demo headless": [demo, "--headless", "--frames", "1", "--startup-report",
                          "--png-dir", shots],
        BARE_READ_BACK: [bare, "--width", "540", "--height", "960"],
    }


def run_once(command):
    """The report's steps in order, then the milliseconds from launch until
    the report's first line arrived and from launch to exit."""
    with tempfile.TemporaryFile(mode="w+") as errors:
        began = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, text=True)
        reported = None
        steps = []
        for line in child.stdout:
            if reported is None and line.startswith("Start-up, step by step:"):
                reported = time.perf_counter()
            found = STEP.match(line)
            if found:
                steps.append((found.group(2), float(found.group(1))))
        child.wait()
        ended = time.perf_counter()
        if child.returncode != 0:
            errors.seek(0)
            sys.exit(f"{' '.join(command)} failed ({child.returncode}):\n{errors.read()}")
    if not steps or reported is None:
        sys.exit(f"{' '.join(command)} printed no start-up report")
    return steps + [("process: from launch to the report", (reported - began) * 1000),
                    ("process: from launch to exit", (ended - began) * 1000)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/default", help="the build folder")
    parser.add_argument("--runs", type=int, default=9, help="starts of each program")
    parser.add_argument("--only", help="measure only the starts whose name holds this")
    args = parser.parse_args()
    if args.runs < 1:
        sys.exit("--runs must be at least 1")
    with tempfile.TemporaryDirectory(prefix="claw-startup-") as scratch:
        chosen = {name: command for name, command in starts(args.build, scratch).items()
                  if not args.only or args.only in name}
        if not chosen:
            sys.exit(f"no start's name holds \"{args.only}\"")
        for command in chosen.values():
            if not os.access(command[0], os.X_OK):
                sys.exit(f"{command[0]} is not built (scripts/build.sh default)")
            run_once(command)  # warms the file and shader caches
        times = {name: {} for name in chosen}
        order = {name: [] for name in chosen}
        for _ in range(args.runs):
            for name, command in chosen.items():
                for step, ms in run_once(command):
                    if step not in times[name]:
                        times[name][step] = []
                        order[name].append(step)
                    times[name][step].append(ms)
        for name in chosen:
            print(f"{name} (median of {args.runs} starts):")
            for step in order[name]:
                print(f"  {statistics.median(times[name][step]):9.2f} ms  {step}")
            print()
        if CLAW_READ_BACK in chosen and BARE_READ_BACK in chosen:
            claw = statistics.median(times[CLAW_READ_BACK][LAUNCH_TO_REPORT])
            bare = statistics.median(times[BARE_READ_BACK][LAUNCH_TO_REPORT])
            print(f"claw's first frame read back {claw:.2f} ms after launch, the bare GL "
                  f"process's {bare:.2f} ms: {claw / bare:.2f}x")


if __name__ == "__main__":
    main()
