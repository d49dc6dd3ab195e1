#!/usr/bin/env bash
# Sets everything up, builds and runs the main program. Arguments are passed on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
scripts/build.sh default
exec build/default/app/engine_demo "$@"
