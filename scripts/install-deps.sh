#!/bin/sh
# Installs the Debian packages this project needs that are not installed yet.
# Usage: scripts/install-deps.sh build|test|play|check
set -eu

build_pkgs="g++ cmake make pkg-config libpng-dev libsdl2-dev"
check_pkgs="clang-format shellcheck"
test_pkgs="$check_pkgs libgtest-dev libbenchmark-dev xvfb xdotool x11-apps imagemagick clang libclang-rt-dev"

case "${1:-build}" in
    build | play) wanted="$build_pkgs" ;;
    test) wanted="$build_pkgs $test_pkgs" ;;
    check) wanted="$check_pkgs" ;;
    *) echo "usage: $0 build|test|play|check" >&2; exit 2 ;;
esac

missing=""
for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
[ -z "$missing" ] && exit 0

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
