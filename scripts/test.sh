#!/usr/bin/env bash
# Builds everything in the test configuration and runs every test.
# --release does the same in the optimised build that users run (no
# sanitizers), where faults that only optimised code shows come out.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
case "${1:-}" in
  "") ;;
  --release) preset=release ;;
  *) echo "usage: $0 [--release]" >&2; exit 2 ;;
esac
./scripts/setup.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# A quarter of the suite's time is spent waiting (for a display, a program's
# window, a sound server), so twice as many tests as cores keep them busy.
ctest --preset "$preset" -j "$((2 * jobs))"
