#!/usr/bin/env python3
"""The event bus against its floor, a plain function-pointer list, as the
median over several processes: each process runs both, and the bus's time is
divided by the floor's within that process; the table shows the median of
those ratios over the processes, with their range, and the direct calls for
reference. It exits 1 when a median ratio is above the goal.

    bench/event_bus_ratio.py [--build build/default] [--processes 9]
                             [--repetitions 5] [--goal 1.2] [--cpu N]

One process's figures fall into one of a few modes that last for the
process, so one process alone says little. On a shared machine pin it to a
quiet core with --cpu.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

LISTENERS = (1, 8, 64)
FLOOR = "FunctionPointerList"
BUS = "EventBusEmit"
DIRECT = "DirectCalls"


def run_once(program, repetitions, cpu):
    command = [program, f"--benchmark_filter=^({FLOOR}|{BUS}|{DIRECT})/",
               f"--benchmark_repetitions={repetitions}", "--benchmark_min_time=0.1",
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"event_bus_ratio: {program} failed:\n{done.stderr}")
    medians = {}
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"event_bus_ratio: {entry['name']}: {entry.get('error_message')}")
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry["real_time"]
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/default")
    parser.add_argument("--processes", type=int, default=9)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--goal", type=float, default=1.2)
    parser.add_argument("--cpu", type=int)
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "event_bus_bench")
    if not os.access(program, os.X_OK):
        sys.exit(f"event_bus_ratio: {program} is not built (scripts/build.sh default "
                 "event_bus_bench)")

    runs = []
    for i in range(args.processes):
        print(f"process {i + 1} of {args.processes}...", file=sys.stderr, flush=True)
        runs.append(run_once(program, args.repetitions, args.cpu))

    print(f"Median over {args.processes} processes (ns per emit; ratio = bus / floor "
          "within each process):")
    print(f"{'listeners':>9}  {'direct':>8}  {'floor':>8}  {'bus':>8}  {'ratio':>6}  range")
    missed = False
    for n in LISTENERS:
        direct = statistics.median(r[f"{DIRECT}/{n}"] for r in runs)
        floor = statistics.median(r[f"{FLOOR}/{n}"] for r in runs)
        bus = statistics.median(r[f"{BUS}/{n}"] for r in runs)
        ratios = [r[f"{BUS}/{n}"] / r[f"{FLOOR}/{n}"] for r in runs]
        ratio = statistics.median(ratios)
        missed |= ratio > args.goal
        print(f"{n:>9}  {direct:>8.2f}  {floor:>8.2f}  {bus:>8.2f}  {ratio:>5.2f}x  "
              f"{min(ratios):.2f}-{max(ratios):.2f}")
    if missed:
        print(f"event_bus_ratio: the bus is above {args.goal}x its floor", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
