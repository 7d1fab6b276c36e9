#!/bin/sh
# Installs what is missing (Debian packages, through sudo when not root),
# builds the game and starts it in a window: sh play.sh
# `sh play.sh web [PORT]` builds the browser tab into build/web instead and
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
if [ $# -gt 0 ]; then
    echo "usage: $0 [web [PORT]]" >&2
    exit 2
fi
scripts/install-deps.sh play
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release \
    -DCHESS_WITH_TESTS=OFF -DCHESS_WITH_BENCH=OFF >/dev/null
cmake --build build/play -j "$jobs" --target chessboard
exec build/play/chessboard
