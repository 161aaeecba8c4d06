#!/usr/bin/env bash
# Compiles with clang what the fuzz build compiles (every fuzz target's own
# sources and the libraries they link), without linking the targets, so that
# code only g++ takes breaks CI instead of the next fuzz run. Through ccache a
# run compiles only what changed since the last one.
#   scripts/clang-check.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="${1:-$(nproc)}"
dir=build/clang-check
cmake --preset clang-check >/dev/null
mapfile -t targets < <(ninja -C "$dir" -t targets all | sed -n 's/^\(fuzz_[a-z_]*\): .*/\1/p' | grep -v '_autogen$' | sort -u)
mapfile -t objects < <(ninja -C "$dir" -t inputs "${targets[@]}" | grep '\.o$' | sort -u)
ninja -C "$dir" -j "$jobs" "${objects[@]}"
