#!/bin/sh
# Installs what is missing (Debian packages, through sudo when not root),
# builds the game, the replay tool and the icon, and starts the game in a
# window: ./play.sh. With --build-only it stops after the build.
set -eu
cd "$(dirname "$0")"
start=1
case "${1:-}" in
    "") ;;
    --build-only) start=0 ;;
    *) echo "usage: ./play.sh [--build-only]" >&2; exit 2 ;;
esac
scripts/install-deps.sh play
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs"
[ "$start" = 1 ] || exit 0
exec build/play/chessboard
