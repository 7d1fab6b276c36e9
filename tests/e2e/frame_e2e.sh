#!/bin/bash
# End to end under a window manager (openbox): the window's frame fits the
# screen. On 1920x1080 with nothing kept free, the window alone would open
# at three times the picture (1920x1050), but with openbox's frame around it
# the two are larger than the screen: the window takes the largest size
# that fits with its frame.
#
# Usage: frame_e2e.sh CHESSBOARD CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where Xvfb or openbox is not installed.
set -euo pipefail

chessboard=$1

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_require_tools
for tool in openbox xprop wmctrl; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "SKIPPED: $tool is not installed (apt-get install openbox x11-utils wmctrl)"
        exit 77
    }
done
x_session_work chessboard-frame-e2e
unset CHESS_X11_PANEL
x_session_start 1920x1080
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# Up to 20 s each, for a machine busy with the rest of the suite.
managing=""
for _ in $(seq 400); do
    wmctrl -m >/dev/null 2>&1 && { managing=1; break; }
    sleep 0.05
done
[ -n "$managing" ] || fail "openbox did not start: $(cat "$work/openbox.log")"

# The window is not focused here: nothing is typed, and openbox may not have
# shown it yet.
"$chessboard" --new >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --all --sync --pid "$game_pid" --name '^Chess Program' | head -n1) ||
    fail "no window titled \"Chess Program\" appeared: $(cat "$work/game.log")"
# The frame is known once openbox has framed the window.
extents=""
for _ in $(seq 400); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$extents" ] && break
    sleep 0.05
done
[ -n "$extents" ] || fail "openbox gave the window no frame"
IFS=, read -r left right top bottom <<<"$extents"
fits=""
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2153  # X, Y, WIDTH, HEIGHT come from xdotool
    if [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] &&
        [ $((X + WIDTH + right)) -le 1920 ] && [ $((Y + HEIGHT + bottom)) -le 1080 ]; then
        fits=1
        break
    fi
    sleep 0.1
done
[ -n "$fits" ] || fail "the window ${WIDTH}x${HEIGHT} at $X,$Y with its frame ($extents) is off the 1920x1080 screen"
echo "ok: the window ${WIDTH}x${HEIGHT} at $X,$Y fits the screen with its frame ($extents)"
kill -TERM "$game_pid"
wait_game_end "SIGTERM did not end the game"
[ "$game_status" = 0 ] || fail "SIGTERM ended the game with status $game_status"
echo "PASS"
