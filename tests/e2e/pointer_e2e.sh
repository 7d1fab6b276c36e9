#!/bin/bash
# End to end: the real chessboard under Xvfb, played with the mouse through
# xdotool, at 2x, at 1x, in the 4:3 look and on the turned board. After each
# step the window's picture, scaled back to 640x350, must equal what
# chessboard-replay draws for the same presses and keys.
#
# Usage: pointer_e2e.sh CHESSBOARD CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_require_tools
x_session_work chessboard-pointer-e2e
# A screen on which the window opens at twice the size: 1280x700. Every
# start below is a new game (--new).
x_session_start 1920x1080

# Where the picture stands in the window: x y width height.
rect_x=0 rect_y=0 rect_w=1280 rect_h=700
picture_at() { rect_x=$1 rect_y=$2 rect_w=$3 rect_h=$4; }

# Tokens so far, as the replay tool reads them.
typed=""

# The window pixel at the centre of picture pixel (X, Y); it shows that
# pixel at every scale.
window_x() { echo $((rect_x + (2 * $1 + 1) * rect_w / 1280)); }
window_y() { echo $((rect_y + (2 * $1 + 1) * rect_h / 700)); }

press() {  # X Y [BUTTON]: a press on picture pixel (X, Y); button 1 or 3
    local button=${3:-1}
    xdotool mousemove --window "$window" "$(window_x "$1")" "$(window_y "$2")" click "$button"
    if [ "$button" = 3 ]; then typed="$typed RightClick:$1,$2"; else typed="$typed Click:$1,$2"; fi
}

# A press on board square (ROW, COLUMN) at pixel (DX, DY) of it; the board
# is turned while flip is 9.
flip=0
square() {  # ROW COLUMN [DX DY]
    local row=$1 col=$2 dx=${3:-20} dy=${4:-20}
    if [ "$flip" = 9 ]; then row=$((9 - row)) col=$((9 - col)); fi
    press $(((col - 1) * 40 + dx)) $(((row - 1) * 40 + dy))
}

# The window against the replay after the tokens so far.
expect_picture() {  # NAME
    expect_replay_picture "$1" "$typed" "${rect_w}x${rect_h}+${rect_x}+${rect_y}"
}

expect_state() {  # FIELD VALUE
    "$replay" --keys "$typed" --state "$work/state.json"
    grep -q "\"$1\": *$2" "$work/state.json" || fail "$1 is not $2 after:$typed"
}

same_pictures() {  # A B
    [ "$(compare -metric AE "$work/$1.want.png" "$work/$2.want.png" null: 2>&1 || true)" = 0 ] ||
        fail "$2 differs from $1"
}

# F1 and F2 rows of the panel.
f1_row() { press "$1" 104; }
f2_row() { press "$1" 119; }

# 1. At 2x: moves by presses, a right click that puts a piece back, the
#    markers and the board turn from the panel, moves on the turned board,
#    keys typed ahead of a press and after it.
start_game --new
picture_at 0 0 1280 700
expect_picture start
square 7 4 0 0
square 5 4 39 39
expect_state SideToMove 0
square 2 5
square 4 5 5 35
expect_picture first-moves
square 8 2
expect_state SelectionState 1
press 600 300 3
expect_state SelectionState 0
expect_picture right-click-puts-back
f2_row 352
f1_row 639
flip=9
expect_state FlipOffset 9
expect_picture turned
square 8 2
square 6 3 39 0
square 1 7
square 3 6
expect_picture turned-moves
# Typed ahead, a press, typed after, in one burst: the press acts where the
# keys before it left the cursor.
xdotool key --delay 1 KP_Down KP_Down Right \
    mousemove --window "$window" "$(window_x 100)" "$(window_y 100)" click 1 \
    key --delay 1 KP_Up Left space
typed="$typed Down Down Right Click:100,100 Up Left Space"
expect_picture keys-and-press-mixed
f1_row 400
flip=0

# 2. At 1x.
xdotool windowsize --sync "$window" 640 350
picture_at 0 0 640 350
expect_picture one-x
square 7 5
square 5 5
square 2 4 39 39
square 4 4
expect_picture one-x-moves

# 3. The 4:3 look, at 1280x960, and letterboxed in 1400x960 (1280x960 at x
#    60): a press on the bars does nothing. The window is sized first: the
#    look then keeps the picture's width and takes its own height, the
#    window's size.
xdotool windowsize --sync "$window" 1280 960
xdotool key F12
picture_at 0 0 1280 960
expect_picture monitor-look
square 8 7
square 6 6
expect_picture monitor-look-move
# A whole scale, so that the pixels compare exactly (between two picture
# pixels a window pixel blends them).
xdotool windowsize --sync "$window" 1400 960
picture_at 60 0 1280 960
square 1 2
xdotool mousemove --window "$window" 30 300 click 1 mousemove --window "$window" 1370 300 click 1
square 3 3
expect_picture letterboxed-moves
kill -TERM "$game_pid"
wait "$game_pid" || fail "SIGTERM ended the game with status $?"
game_pid=""

# 4. Presses while the pawn waits for its letter change nothing; the letter
#    still counts.
start_game --new
picture_at 0 0 1280 700
typed=""
flip=0
for move in "7 1 5 1" "2 8 3 8" "5 1 4 1" "3 8 4 8" "4 1 3 1" "4 8 5 8" "3 1 2 2" "5 8 6 8" "2 2 1 3"; do
    read -r from_row from_col to_row to_col <<<"$move"
    square "$from_row" "$from_col"
    square "$to_row" "$to_col"
done
expect_state Phase '"promotion"'
expect_picture promotion-wait
square 4 4
f1_row 400
f2_row 400
press 10 10 3
expect_state Phase '"promotion"'
expect_picture promotion-wait-pressed
same_pictures promotion-wait promotion-wait-pressed
type_keys Q
expect_state Phase '"main"'
expect_picture promoted
kill -TERM "$game_pid"
wait "$game_pid" || fail "SIGTERM ended the game with status $?"
game_pid=""
echo "PASS"
