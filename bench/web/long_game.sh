#!/bin/bash
# Builds the tab and prints, against the replay tool of BUILD_DIR, what a
# game's length costs it (bench/web/long_game.mjs), or with --edges a 30 MB
# key file opened and a 600,000-key game resumed, each as a ratio of the
# replay tool's time (bench/web/edges.mjs).
# Usage: bench/web/long_game.sh [--edges] [BUILD_DIR]  (default build, which
# must hold chessboard-replay: cmake --build --preset tests)
set -euo pipefail
cd "$(dirname "$0")/../.."
script=long_game
if [ "${1:-}" = --edges ]; then
    script=edges
    shift
fi
build="${1:-build}"
work="$build/web-bench"
if [ ! -x "$build/chessboard-replay" ]; then
    echo "error: $build/chessboard-replay is not built" >&2
    exit 1
fi
mkdir -p "$work/node" "$work/$script"
scripts/build-web.sh "$work/site" "$work/cmake" >/dev/null
if ! cmp -s tests/web/package-lock.json "$work/node/package-lock.json" ||
    [ ! -d "$work/node/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$work/node/"
    (cd "$work/node" && npm ci --no-audit --no-fund --loglevel=error)
fi
CHESS_SITE="$PWD/$work/site" CHESS_NODE_MODULES="$PWD/$work/node" \
    CHESS_REPLAY="$PWD/$build/chessboard-replay" CHESS_WORK="$PWD/$work/$script" \
    CHESS_CHROMIUM="${CHESS_CHROMIUM:-/usr/lib/chromium/chromium}" node "bench/web/$script.mjs"
