#!/usr/bin/env bash
# Builds Corvanta for running and starts it; extra words go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/bin/Corvanta "$@"
