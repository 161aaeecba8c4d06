#!/usr/bin/env bash
# Rewrites the menu pages the main program ships: the library templates
# (resources/first-run/Templates) and the sample project's presentation menu
# (resources/first-run/Sample Project/FrontPg), with the designer's own save
# and template code. Needs a configured release (or debug) build.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset="${1:-release}"
cmake --build --preset "$preset" -j3 --target make_menu_pages
QT_QPA_PLATFORM=offscreen "build/$preset/resources/tools/make_menu_pages" resources/first-run
