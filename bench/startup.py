#!/usr/bin/env python3
"""Start-up figures: each program is started several times and the median of
every step its --startup-report prints is shown, with the median time from
launch to the end of the first frame and from launch to exit.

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
    """The report's steps in order, and the seconds from launch to exit."""
    began = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True)
    wall = time.perf_counter() - began
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
    steps = []
    for line in done.stdout.splitlines():
        found = STEP.match(line)
        if found:
            steps.append((found.group(2), float(found.group(1))))
    if not steps:
        sys.exit(f"{' '.join(command)} printed no start-up report")
    return steps, wall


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
                steps, wall = run_once(command)
                for step, ms in steps + [("process: from launch to exit", wall * 1000)]:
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
