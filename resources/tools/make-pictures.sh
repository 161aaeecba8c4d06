#!/usr/bin/env bash
# Redraws every picture under resources/pictures and the resource list that
# builds them into the programs (common/ui/CorvantaPictures.qrc).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -fPIC resources/tools/MakePictures.cpp -o "$out/MakePictures" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$out/MakePictures" resources/pictures common/ui/CorvantaPictures.qrc
