#!/usr/bin/env bash
# Plays the golden scripted match with the game built by clang and built without optimisation,
# and checks both end in the committed result (tests/golden/scripted-match.txt) that the test
# suite checks for the default build. A match must come out bit for bit the same whatever
# compiles it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
golden="$(head -n 1 tests/golden/scripted-match.txt)"
status=0
for preset in clang o0; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target korvo >/dev/null
    result="$("build/$preset/apps/korvo/korvo" --headless --opponents scripted --seed 7 2>/dev/null | tail -n 1)"
    if [[ "$result" == "$golden" ]]; then
        echo "determinism ($preset): $result"
    else
        echo "determinism ($preset): MISMATCH" >&2
        echo "  expected: $golden" >&2
        echo "  got:      $result" >&2
        status=1
    fi
done
exit "$status"
