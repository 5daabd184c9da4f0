#!/usr/bin/env bash
# Draws the application icon and the no-icon placeholder again
# (scripts/draw-pictures.cpp) into src/core/pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC -O1 -o "$tmp/draw-pictures" scripts/draw-pictures.cpp \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/draw-pictures" src/core/pictures
