#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs one for a while:
#   scripts/fuzz.sh fuzz_parse_record [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
target="$1"; seconds="${2:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "$target"
corpus="fuzz/corpus/${target#fuzz_}"
work="build/fuzz/corpus-$target"
mkdir -p "$work"
ASAN_OPTIONS=detect_leaks=0 ./build/fuzz/fuzz/"$target" -max_total_time="$seconds" "$work" "$corpus"
