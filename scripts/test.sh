#!/usr/bin/env bash
# Sets everything up and runs every test: the formatting check, the
# optimised build, the sanitizer build with the fuzz targets (each fuzzed for
# 60 seconds, all at once) and the browser build (its unit tests run under
# node, the page's tests in Debian's chromium through playwright-core,
# installed from web/tests/package-lock.json).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"
# Each phase's heading says how long the run has taken so far, so that a
# slow CI run shows which phase grew.
phase() { printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

phase "formatting"
scripts/check-format.sh

phase "optimised build"
scripts/build.sh default
ctest --preset default -j "$jobs"

phase "sanitizer build"
scripts/build.sh asan
ctest --preset asan -j "$jobs"

phase "fuzzing"
scripts/fuzz.sh 60 authored_data_fuzz preferences_fuzz input_timeline_fuzz replay_header_fuzz \
    physics_scene_fuzz

phase "browser build"
scripts/build.sh web
"$root/scripts/setup_web_tests.sh"
ctest --preset web -j "$jobs"
phase "done"
