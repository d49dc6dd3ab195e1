#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says:
#   scripts/check-format.sh          lists the files that are not, fails if any
#   scripts/check-format.sh --fix    formats them in place
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
# One clang-format per few dozen files, on every core; each reports the
# places it would change as "FILE:LINE:COLUMN: error: ...".
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 |
    sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error:.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted (scripts/check-format.sh --fix formats them):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "All ${#files[@]} C++ files are formatted."
