#!/bin/sh
# Installs what is missing (Debian packages, through sudo when not root),
# builds the game, the replay tool and the icon, and starts the game in a
# window: ./play.sh. With --build-only it stops after the build.
# `./play.sh web [PORT]` builds the browser tab into build/web instead and
# serves it on 127.0.0.1:PORT (default 8000), each file brotli'd or gzip'd
# when the browser asks (scripts/serve-web.py).
set -eu
cd "$(dirname "$0")"
usage="usage: ./play.sh [--build-only | web [PORT]]"

# Whether nothing listens on 127.0.0.1:PORT yet (python3 is there for the
# server in any case).
port_free() {  # PORT
    python3 -c 'import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(1)' "$1"
}

# Stops with one line, naming the next free port, when PORT is in use.
check_port() {  # PORT
    port_free "$1" && return 0
    next=$(($1 + 1))
    while [ "$next" -le 65535 ] && ! port_free "$next"; do next=$((next + 1)); done
    if [ "$next" -le 65535 ]; then
        echo "error: port $1 is in use; try ./play.sh web $next" >&2
    else
        echo "error: port $1 is in use, and so is every port above it" >&2
    fi
    exit 1
}

if [ "${1:-}" = web ]; then
    [ $# -le 2 ] || { echo "$usage" >&2; exit 2; }
    port=8000
    [ $# -lt 2 ] || port=$2
    case "$port" in
        '' | *[!0-9]*) echo "error: the port must be a number, not \"$port\"" >&2; exit 2 ;;
    esac
    if [ "${#port}" -gt 5 ] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        echo "error: the port must be 1 to 65535, not $port" >&2
        exit 2
    fi
    # A port in use is said before anything is installed or built, where
    # python3 is there already.
    command -v python3 >/dev/null 2>&1 && check_port "$port"
    scripts/install-deps.sh web
    check_port "$port"
    scripts/build-web.sh build/web build/web-cmake
    echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
    # Each file brotli'd or gzip'd for a browser that asks, as a static
    # host should.
    exec python3 scripts/serve-web.py build/web "$port"
fi
start=1
case "${1:-}" in
    "") ;;
    --build-only) start=0 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }
scripts/install-deps.sh play
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs"
[ "$start" = 1 ] || exit 0
exec build/play/chessboard
