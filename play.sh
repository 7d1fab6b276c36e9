#!/bin/sh
# Installs what is missing (Debian packages, through sudo when not root),
# builds the game, the replay tool and the icon, and starts the game in a
# window: ./play.sh. With --build-only it stops after the build.
# `./play.sh web [PORT]` builds the browser tab into build/web instead and
# serves it on 127.0.0.1:PORT (default 8000).
set -eu
cd "$(dirname "$0")"
if [ "${1:-}" = web ]; then
    port="${2:-8000}"
    case "$port" in
        '' | *[!0-9]*) echo "error: the port must be a number, not \"$port\"" >&2; exit 2 ;;
    esac
    if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        echo "error: the port must be 1 to 65535, not $port" >&2
        exit 2
    fi
    scripts/install-deps.sh web
    scripts/build-web.sh build/web build/web-cmake
    echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi
start=1
case "${1:-}" in
    "") ;;
    --build-only) start=0 ;;
    *) echo "usage: ./play.sh [--build-only | web [PORT]]" >&2; exit 2 ;;
esac
scripts/install-deps.sh play
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs"
[ "$start" = 1 ] || exit 0
exec build/play/chessboard
