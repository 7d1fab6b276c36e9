#!/bin/bash
# Builds the tab and prints its figures at the edges against the replay tool
# of BUILD_DIR (see bench/web/edges.mjs): a 30 MB key file opened and a
# 600,000-key game resumed, each as a ratio of the replay tool's time.
# Usage: bench/web/edges.sh [BUILD_DIR]  (default build, which must hold
# chessboard-replay: cmake --build --preset tests)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
work="$build/web-bench"
if [ ! -x "$build/chessboard-replay" ]; then
    echo "error: $build/chessboard-replay is not built" >&2
    exit 1
fi
mkdir -p "$work/node" "$work/edges"
scripts/build-web.sh "$work/site" "$work/cmake" >/dev/null
if ! cmp -s tests/web/package-lock.json "$work/node/package-lock.json" ||
    [ ! -d "$work/node/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$work/node/"
    (cd "$work/node" && npm ci --no-audit --no-fund --loglevel=error)
fi
CHESS_SITE="$PWD/$work/site" CHESS_NODE_MODULES="$PWD/$work/node" \
    CHESS_REPLAY="$PWD/$build/chessboard-replay" CHESS_WORK="$PWD/$work/edges" \
    CHESS_CHROMIUM="${CHESS_CHROMIUM:-/usr/lib/chromium/chromium}" node bench/web/edges.mjs
