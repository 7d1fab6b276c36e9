#!/bin/bash
# Builds the tab and prints its figures against a blank page (see
# docs/PERFORMANCE.md).
# Usage: bench/web/measure.sh [--breakdown|--cold-key|--cold-calls|--games|--received] [BUILD_DIR]
# (default build); --breakdown prints where a load's time goes instead,
# --cold-key how soon a key pressed at DOMContentLoaded of a cold load is
# answered (bench/web/cold_key.mjs), --cold-calls when the game's calls of
# such a load run and for how long (bench/web/cold_calls.mjs), --games the wasm's heap over 1,000
# games in one tab (bench/web/games.mjs), --received the bytes a first visit
# receives from the tab's own server (bench/web/received.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
script=measure.mjs
case "${1:-}" in
    --breakdown) script=breakdown.mjs; shift ;;
    --cold-key) script=cold_key.mjs; shift ;;
    --cold-calls) script=cold_calls.mjs; shift ;;
    --games) script=games.mjs; shift ;;
    --received) script=received.mjs; shift ;;
esac
build="${1:-build}"
work="$build/web-bench"
mkdir -p "$work/node"
scripts/build-web.sh "$work/site" "$work/cmake" >/dev/null
cp bench/web/blank.html "$work/site/"
if ! cmp -s tests/web/package-lock.json "$work/node/package-lock.json" ||
    [ ! -d "$work/node/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$work/node/"
    (cd "$work/node" && npm ci --no-audit --no-fund --loglevel=error)
fi
CHESS_SITE="$PWD/$work/site" CHESS_NODE_MODULES="$PWD/$work/node" \
    CHESS_CHROMIUM="${CHESS_CHROMIUM:-/usr/lib/chromium/chromium}" node "bench/web/$script"
