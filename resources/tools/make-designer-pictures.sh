#!/usr/bin/env bash
# Redraws the menu designer's pictures (resources/pictures/shapes and
# resources/pictures/designer) with the page's own shape renderer. Needs a
# configured release (or debug) build.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset="${1:-release}"
cmake --build --preset "$preset" -j3 --target make_designer_pictures
QT_QPA_PLATFORM=offscreen "build/$preset/resources/tools/make_designer_pictures" resources/pictures
