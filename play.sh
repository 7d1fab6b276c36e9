#!/bin/sh
# Installs what is missing (Debian packages, through sudo when not root),
# builds the game and starts it in a window: sh play.sh
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh play
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release \
    -DCHESS_WITH_TESTS=OFF -DCHESS_WITH_BENCH=OFF >/dev/null
cmake --build build/play -j "$jobs" --target chessboard
exec build/play/chessboard
