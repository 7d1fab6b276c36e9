#!/bin/sh
# Builds the browser tab with Debian's emscripten into a static folder:
# index.html (with the game's first picture in it), chessboard.js and
# chessboard.wasm.
# Usage: scripts/build-web.sh [SITE_DIR [BUILD_DIR]]  (default build/web, build/web-cmake);
# CHESS_WEB_BUILD_TYPE picks the CMake build type (default MinSizeRel).
set -eu
cd "$(dirname "$0")/.."
site="${1:-build/web}"
tree="${2:-build/web-cmake}"
case "$site" in /*) ;; *) site="$PWD/$site" ;; esac
if ! command -v emcmake >/dev/null 2>&1; then
    echo "error: emscripten is not installed (apt-get install emscripten)" >&2
    exit 1
fi
# em++'s JavaScript optimiser looks for Debian's acorn here.
NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export NODE_PATH
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE="${CHESS_WEB_BUILD_TYPE:-MinSizeRel}" -DCHESS_WERROR=ON \
    -DCHESS_WITH_SDL=OFF -DCHESS_WITH_TESTS=OFF -DCHESS_WITH_BENCH=OFF \
    -DCHESS_WEB_DIR="$site" >/dev/null
cmake --build "$tree" -j "$jobs" --target chessboard_web_site
