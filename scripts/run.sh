#!/usr/bin/env bash
# Sets everything up, builds and runs the main program. Arguments are passed
# on. With a display ($DISPLAY) the demo opens a window; without one it writes
# PNG frames (into ./frames unless --png-dir says otherwise). The demo finds
# its assets/ folder from anywhere; --assets DIR picks another.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
scripts/build.sh default engine_demo
exec build/default/app/engine_demo "$@"
