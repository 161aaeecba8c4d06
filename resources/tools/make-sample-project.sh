#!/usr/bin/env bash
# Redraws what the main program ships for a new user: the sample project and
# the image and sound libraries (resources/first-run, copied beside the
# programs by the build) and the splash window's picture (resources/splash).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -fPIC resources/tools/MakeSampleProject.cpp -o "$out/MakeSampleProject" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$out/MakeSampleProject" resources/first-run resources/splash
