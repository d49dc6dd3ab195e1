#!/usr/bin/env bash
# Configures and builds one CMake preset, all of it or the targets named:
#   scripts/build.sh [default|debug|asan|web] [target...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
shift || true
cd "$root"
export NODE_PATH=/usr/share/nodejs
jobs="${JOBS:-$(nproc)}"
cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
else
    cmake --build --preset "$preset" -j "$jobs"
fi
