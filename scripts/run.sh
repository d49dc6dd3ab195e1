#!/usr/bin/env bash
# Sets everything up, builds and runs the claw game; arguments are passed on
# (claw --help lists them). Without arguments: with a display ($DISPLAY) the
# game opens in a window; without one it plays three levels headless with
# the autoplay bot and writes a few screenshots into ./claw-screenshots.
# The build's output goes to standard error, and the game starts in the
# folder this script was started from, so relative paths mean what they say.
#
#   scripts/run.sh --web [PORT]   builds the browser page and serves it on
#                                 http://localhost:PORT/ (8000 by default);
#                                 a port in use ends it with exit code 2
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${1:-}" = "--web" ]; then
    port="${2:-8000}"
    if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        echo "run.sh: --web takes a port number from 1 to 65535, not \"$port\"." >&2
        exit 2
    fi
    # The port is tried before the build, as the server will take it
    # (address reuse on, so a port left waiting by the last server counts
    # as free).
    if ! problem="$(python3 - "$port" 2>&1 <<'PY'
import errno, socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError as e:
    print("is in use" if e.errno == errno.EADDRINUSE else "cannot be used: " + e.strerror.lower())
    sys.exit(1)
PY
)"; then
        echo "run.sh: port $port $problem; give another: scripts/run.sh --web PORT" >&2
        exit 2
    fi
    "$root/scripts/setup.sh" >&2
    "$root/scripts/build.sh" web claw_page >&2
    echo "The game's page: http://localhost:$port/ (open it in a browser; Ctrl-C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web/page"
fi
"$root/scripts/setup.sh" >&2
"$root/scripts/build.sh" default claw >&2
claw="$root/build/default/app/claw"
if [ $# -gt 0 ]; then
    exec "$claw" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$claw"
fi
shots="claw-screenshots"
echo "No display: playing three levels headless with the autoplay bot." >&2
"$claw" --headless --autoplay --levels 3 --screenshot-dir "$shots" --screenshot-every 600
echo "Screenshots are in $(pwd)/$shots" >&2
