#!/usr/bin/env bash
# Builds the fuzz targets (in the asan preset's build: clang, libFuzzer's
# coverage, the address and undefined-behaviour sanitizers) and runs them all
# at once, each for the given number of seconds (default 60), or only the
# targets named:
#   scripts/fuzz.sh [seconds [target...]]
# Each target keeps what it learns in build/asan/fuzz/corpus/<target>/ and
# starts from that and its seeds (the project's assets, the bad-file corpus in
# tests/data/, fuzz/seeds/), with its dictionary (fuzz/dictionaries/). An input that makes a target fail is written to
# build/asan/fuzz/findings/; rerun a target on that file alone to see the fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
shift || true

declare -A seeds=(
    [authored_data_fuzz]="assets tests/data/bad_files/assets"
    [preferences_fuzz]="fuzz/seeds/preferences tests/data/bad_files/prefs"
    [input_timeline_fuzz]="fuzz/seeds/input_timeline tests/data/bad_files/timelines"
    [replay_header_fuzz]="fuzz/seeds/replay_header"
    [physics_scene_fuzz]="fuzz/seeds/physics_scene"
)
# The dictionaries (fuzz/dictionaries/) of words and numbers each target's
# inputs are made of; libFuzzer takes one file, so a target's are joined.
declare -A dictionaries=(
    [preferences_fuzz]="numbers"
    [input_timeline_fuzz]="numbers input_timeline"
    [replay_header_fuzz]="numbers"
)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=("${!seeds[@]}")
fi
scripts/build.sh asan "${targets[@]}"

fuzz=build/asan/fuzz
out=$fuzz/runs
mkdir -p "$out" $fuzz/findings
declare -A pids=()
for target in "${targets[@]}"; do
    corpus="$fuzz/corpus/$target"
    mkdir -p "$corpus"
    dictionary=()
    if [ -n "${dictionaries[$target]:-}" ]; then
        for name in ${dictionaries[$target]}; do
            cat "fuzz/dictionaries/$name.dict"
        done >"$fuzz/$target.dict"
        dictionary=(-dict="$fuzz/$target.dict")
    fi
    # shellcheck disable=SC2086 # the seed folders are a list
    "$fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$fuzz/findings/$target-" "${dictionary[@]}" \
        "$corpus" ${seeds[$target]} >"$out/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in "${!pids[@]}"; do
    if wait "${pids[$target]}"; then
        echo "$target: $(grep -m1 -E '^Done [0-9]+ runs' "$out/$target.log" || echo 'done'), no fault"
    else
        failed=1
        echo "$target: FAULT (log: $out/$target.log)"
        tail -n 40 "$out/$target.log"
    fi
done
exit "$failed"
