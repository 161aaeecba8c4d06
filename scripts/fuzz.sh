#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs one for a while:
#   scripts/fuzz.sh fuzz_parse_record [seconds] [more libFuzzer options]
# Every library is instrumented, so the targets see tens of thousands of
# features; libFuzzer's entropic schedule then spends most of its time
# weighing them (a few dozen inputs a second), so it is off.
# A target's dictionary, where its format has markers or keywords, is
# fuzz/dict/<target without "fuzz_">.dict. FUZZ_JOBS sets the build's jobs
# (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
target="$1"; seconds="${2:-60}"; shift $(($# < 2 ? $# : 2))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target "$target"
corpus="fuzz/corpus/${target#fuzz_}"
dict="fuzz/dict/${target#fuzz_}.dict"
options=()
if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
work="build/fuzz/corpus-$target"
mkdir -p "$work"
# Crash, slow and leak inputs go beside the corpus copy, not into the working folder.
ASAN_OPTIONS=detect_leaks=0 ./build/fuzz/fuzz/"$target" -entropic=0 -artifact_prefix="$work/" \
  -max_total_time="$seconds" "${options[@]}" "$@" "$work" "$corpus"
