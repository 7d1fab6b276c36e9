#!/bin/bash
# The README's steps, in the order it shows them, on a fresh clone of the
# repository (its last commit) in a temporary folder: the play build, the
# install into a temporary prefix (menu entry, icon, programs), the installed
# game started under Xvfb and ended with SIGTERM, then the replay tool built
# alone and the documentation pictures made again as the README makes them.
# Nothing is installed: play.sh's package check only checks.
#
# Usage: fresh_clone.sh SOURCE_DIR
# Exit status 77 (skipped) only where Xvfb or git is not installed.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
for tool in Xvfb git; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool git)"
        exit 77
    fi
done
command -v xdotool >/dev/null 2>&1 || { echo "FAIL: Xvfb is here but xdotool is not"; exit 1; }

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_work chessboard-clone

# Every step below is a command the README shows; if it no longer shows one,
# this test and the README have drifted apart.
readme="$source_dir/README.md"
for command in "./play.sh" "./play.sh --build-only" "cmake --install build/play" \
    "cmake -S . -B build && cmake --build build --target chessboard-replay" \
    'build/chessboard-replay --keys "" --screen docs/start.png' \
    "build/chessboard-replay --keys-file tests/games/midgame.keys --screen docs/midgame.png"; do
    grep -qF -- "$command" "$readme" || fail "README.md no longer shows: $command"
done

git clone --quiet "$source_dir" "$work/clone"
cd "$work/clone"
echo "cloned: $(git log -1 --format='%h %s')"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
# The packages are there already: play.sh only checks them.
export CHESS_NO_INSTALL=1

# Play (without starting the window), then install.
./play.sh --build-only >"$work/play.log" 2>&1 || fail "./play.sh --build-only: $(tail -20 "$work/play.log")"
prefix="$work/prefix"
cmake --install build/play --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install build/play: $(tail -20 "$work/install.log")"
echo "ok: play build and install"

for file in bin/chessboard bin/chessboard-replay; do
    [ -x "$prefix/$file" ] || fail "$file is not installed"
done
desktop="$prefix/share/applications/chessboard.desktop"
[ -f "$desktop" ] || fail "no menu entry at share/applications/chessboard.desktop"
grep -qx 'Exec=chessboard' "$desktop" || fail "the menu entry does not start chessboard"
grep -qx 'Icon=chessboard' "$desktop" || fail "the menu entry does not name the icon"
icon="$prefix/share/icons/hicolor/64x64/apps/chessboard.png"
[ -f "$icon" ] || fail "no icon at share/icons/hicolor/64x64/apps/chessboard.png"
# A PNG of 64x64: the signature, then IHDR's width and height.
header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "${header:32:16}" = 0000004000000040 ] || fail "the icon is not 64x64 (IHDR ${header:32:16})"
echo "ok: menu entry and icon"

# The installed game, in a window.
x_session_start 1280x1024
"$prefix/bin/chessboard" >"$work/game.log" 2>&1 &
game_pid=$!
timeout 10 xdotool search --sync --name '^Chess Program' >/dev/null ||
    fail "the installed chessboard showed no window: $(cat "$work/game.log")"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "SIGTERM ended the installed chessboard with status $status"
echo "ok: the installed chessboard opens its window and ends on SIGTERM"

# The replay tool alone, then the documentation pictures as the README makes
# them: they must come out as committed.
{ cmake -S . -B build && cmake --build build --target chessboard-replay; } >"$work/replay.log" 2>&1 ||
    fail "building the replay tool alone: $(tail -20 "$work/replay.log")"
build/chessboard-replay --keys "" --screen docs/start.png
build/chessboard-replay --keys-file tests/games/midgame.keys --screen docs/midgame.png
[ -z "$(git status --porcelain docs)" ] || fail "the documentation pictures differ: $(git status --short docs)"
echo "ok: the replay tool built alone makes the documentation pictures"
echo "PASS"
