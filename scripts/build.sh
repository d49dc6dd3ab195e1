#!/usr/bin/env bash
# Configures and builds one CMake preset: scripts/build.sh [default|debug|asan|web]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
cd "$root"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
