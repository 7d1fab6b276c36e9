#!/bin/bash
# The tab's own start (bench/web/start_bench.cpp) built with em++ as the tab
# is and run RUNS times (default 15) by Node.js, each in a new process, as
# Chromium runs a page's wasm: lazily compiled by Liftoff, without tiering
# up; prints the medians of each part against the floor of the same runs.
# Usage: bench/web/start.sh [BUILD_DIR [KEYS [OTHER.js...]]]  (default build, 0 keys
# in the journal; other builds of the benchmark, such as an older tree's, take
# turns with this one);
# CHESS_WEB_BUILD_TYPE picks the CMake build type (default MinSizeRel).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
keys="${2:-0}"
shift $(($# < 2 ? $# : 2))
runs="${RUNS:-15}"
tree="$build/web-start"
NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export NODE_PATH
emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE="${CHESS_WEB_BUILD_TYPE:-MinSizeRel}" -DCHESS_WERROR=ON \
    -DCHESS_WITH_SDL=OFF -DCHESS_WITH_TESTS=OFF -DCHESS_WITH_BENCH=OFF >/dev/null
cmake --build "$tree" -j 4 --target chess_web_start_bench >/dev/null
node bench/web/start.mjs "$keys" "$runs" "$tree/platform/web/chess_web_start_bench.js" "$@"
