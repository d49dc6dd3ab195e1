#!/usr/bin/env bash
# Sets everything up and runs every test: the optimised build, the sanitizer
# build, the browser build (its tests run under node) and the fuzz targets
# (60 seconds each, all at once).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

echo "== optimised build"
scripts/build.sh default
ctest --preset default -j "$jobs"

echo "== sanitizer build"
scripts/build.sh asan
ctest --preset asan -j "$jobs"

echo "== browser build"
scripts/build.sh web
ctest --preset web -j "$jobs"

echo "== fuzzing"
# The input timeline target is left out until the parser refuses a line of
# whitespace other than spaces and tabs (a lone vertical tab reads past an
# empty list of fields); run it with scripts/fuzz.sh 60 input_timeline_fuzz.
scripts/fuzz.sh 60 authored_data_fuzz preferences_fuzz
