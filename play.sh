#!/bin/sh
# Installs what is missing (Debian packages, through sudo when not root),
# builds the game and starts it in a window: sh play.sh
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh play
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs"
exec build/play/chessboard
