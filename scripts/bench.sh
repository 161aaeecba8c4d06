#!/usr/bin/env bash
# Builds the release configuration and runs the benchmarks (all, or those named).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if (($#)); then
  for b in "$@"; do ./build/release/bench/"$b"; done
else
  for b in ./build/release/bench/*; do [ -x "$b" ] && "$b"; done
fi
