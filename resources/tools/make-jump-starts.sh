#!/usr/bin/env bash
# Rewrites the jump-start templates the main program ships
# (resources/first-run/JumpStarts) with the designer's own save code.
# Needs a configured release (or debug) build.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset="${1:-release}"
cmake --build --preset "$preset" -j3 --target make_jump_starts
QT_QPA_PLATFORM=offscreen "build/$preset/resources/tools/make_jump_starts" resources/first-run
