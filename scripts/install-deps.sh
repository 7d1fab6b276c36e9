#!/bin/sh
# Installs the Debian packages this project needs that are not installed yet.
# Usage: scripts/install-deps.sh build|test|play|check|package|web
# With CHESS_NO_INSTALL set it only checks, and fails if any is missing.
set -eu

build_pkgs="g++ cmake make pkg-config libpng-dev libsdl2-dev libspeechd-dev"
check_pkgs="clang-format shellcheck"
package_pkgs="dpkg-dev file"
# The browser tab: Debian's emscripten builds it (zopfli packs its pictures
# tighter), python3 serves it.
web_pkgs="emscripten python3 zopfli"
# The tab's test drives Debian's Chromium from Node.js; the unit tests
# compress the tab's first picture with zlib (which libpng-dev brings in
# any case). pgn-extract reads the exported PGN back.
test_pkgs="$check_pkgs libgtest-dev libbenchmark-dev zlib1g-dev xvfb xdotool x11-apps x11-utils imagemagick clang
    libclang-rt-dev git openbox wmctrl weston $package_pkgs lintian appstream desktop-file-utils
    $web_pkgs chromium pgn-extract"

case "${1:-build}" in
    build | play) wanted="$build_pkgs" ;;
    package) wanted="$build_pkgs $package_pkgs" ;;
    web) wanted="$web_pkgs" ;;
    test) wanted="$build_pkgs $test_pkgs" ;;
    check) wanted="$check_pkgs" ;;
    *) echo "usage: $0 build|test|play|check|package|web" >&2; exit 2 ;;
esac

missing=""
for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
# Node.js and npm may come from elsewhere than Debian (whose nodejs and npm
# another nodejs package conflicts with): only their commands count. The
# tab's build takes its JavaScript optimiser from npm.
if { [ "${1:-}" = test ] || [ "${1:-}" = web ]; } && { ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; }; then
    missing="$missing nodejs npm"
fi
[ -z "$missing" ] && exit 0
if [ -n "${CHESS_NO_INSTALL:-}" ]; then
    echo "error: these packages are missing (CHESS_NO_INSTALL is set, so they are not installed):$missing" >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "error: these packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
echo "Installing:$missing"
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
