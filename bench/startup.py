#!/usr/bin/env python3
"""Start-up figures: each program is started several times and the median of
every step its --startup-report prints is shown, with the median time from
launch until the report arrives (the end of the first frame, counted from
the process's start rather than from main) and from launch to exit.

    bench/startup.py [--build build/default] [--runs 9] [--only NAME]

The starts measured: the claw game headless without rendering, headless with
rendering (a screenshot of the first frame), and the engine's demo (one
headless frame written as PNG). On a shared machine run it as
`taskset -c 2-14 bench/startup.py`.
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


def starts(build, scratch):
    claw = os.path.join(build, "app", "claw")
    demo = os.path.join(build, "app", "engine_demo")
    prefs = ["--prefs", os.path.join(scratch, "prefs.json")]
    shots = os.path.join(scratch, "shots")
    return {
        "claw headless": [claw, "--headless", "--frames", "1", "--startup-report"] + prefs,
        "claw headless, rendered": [claw, "--headless", "--frames", "1", "--startup-report",
                                    "--screenshot-dir", shots, "--screenshot-every", "1"] + prefs,
        "demo headless": [demo, "--headless", "--frames", "1", "--startup-report",
                          "--png-dir", shots],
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
    with tempfile.TemporaryDirectory(prefix="claw-startup-") as scratch:
        for name, command in starts(args.build, scratch).items():
            if args.only and args.only not in name:
                continue
            run_once(command)  # warms the file and shader caches
            times = {}
            order = []
            for _ in range(args.runs):
                for step, ms in run_once(command):
                    if step not in times:
                        times[step] = []
                        order.append(step)
                    times[step].append(ms)
            print(f"{name} (median of {args.runs} starts):")
            for step in order:
                print(f"  {statistics.median(times[step]):9.2f} ms  {step}")
            print()


if __name__ == "__main__":
    main()
