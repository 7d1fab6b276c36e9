#!/bin/bash
# End to end: the real chessboard under Xvfb, keys typed with xdotool, the
# window captured with xwd and compared pixel for pixel, after scaling back to
# 640x350, with what chessboard-replay draws for the same keys.
#
# Usage: chessboard_e2e.sh [--window-manager] CHESSBOARD CHESSBOARD_REPLAY [X11_CLOSE]
# With --window-manager the same runs take place under openbox, followed by
# fullscreen on and off (F11, Alt+Enter) and the window manager's close.
# Exit status 77 (skipped) only where Xvfb is not installed, or, with
# --window-manager, openbox or wmctrl.
set -euo pipefail

window_manager=0
if [ "${1:-}" = --window-manager ]; then
    window_manager=1
    shift
fi
chessboard=$1
replay=$2
x11_close=${3:-}

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_require_tools
if [ "$window_manager" = 1 ]; then
    for tool in openbox wmctrl; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "SKIPPED: $tool is not installed (apt-get install openbox wmctrl)"
            exit 77
        }
    done
fi
x_session_work chessboard-e2e
# A screen on which the window opens at twice the size: 1280x700. Every
# start below is a new game (--new).
x_session_start 1920x1080

if [ "$window_manager" = 1 ]; then
    # Openbox keeps 40 rows at the bottom free, as a panel would.
    cat >"$work/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF
    openbox --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        wmctrl -m >/dev/null 2>&1 && break
        sleep 0.05
    done
    wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$work/openbox.log")"
    echo "ok: openbox manages the display"
fi

# The window against the replay after the keys typed so far.
expect_picture() {  # NAME [GEOMETRY]
    expect_replay_picture "$1" "$typed" "${2:-1280x700+0+0}"
}

expect_phase() {  # PHASE
    "$replay" --keys "$typed" --state "$work/state.json"
    grep -q "\"Phase\": *\"$1\"" "$work/state.json" || fail "the keys do not reach the $1 phase"
}

# Waits until the window's title is "Chess Program — TEXT", or gives up
# after ten seconds.
expect_title() {  # TEXT
    local want="Chess Program — $1" got=""
    for _ in $(seq 100); do
        got=$(xdotool getwindowname "$window" 2>/dev/null || true)
        [ "$got" = "$want" ] && { echo "ok: title \"$want\""; return 0; }
        sleep 0.1
    done
    fail "the title is \"$got\", not \"$want\", after:$typed"
}

expect_exit() {  # what ended it
    wait_game_end "$1 did not end the program"
    [ "$game_status" = 0 ] || fail "$1 ended the program with status $game_status"
    echo "ok: $1 ends it with status 0"
}

# The moves of tests/games/to_promotion.keys, the circles shown first.
promotion_moves
white1="F2 $white1"

# 1. A whole game: arrows, Space, F2, the promotion wait, a letter, F1, both
#    looks, a resized window, the exit question, Esc Esc.
start_game --new
expect_picture start
expect_title "White to move"
# shellcheck disable=SC2086
type_keys $white1
expect_title "Black to move"
# shellcheck disable=SC2086
type_keys $black1
expect_picture first-moves
expect_title "White to move"
# shellcheck disable=SC2086
type_keys $white2 $black2 $white3 $black3 $white4 $black4 $white5
expect_phase promotion
expect_picture promotion-wait
expect_title "White: choose Q, H, E or F"
type_keys q Up   # neither chooses
expect_picture promotion-wait-still
# Q typed with Caps Lock on: the text of the user's keyboard state.
xdotool key --delay 20 Caps_Lock q Caps_Lock
typed="$typed Q"
type_keys F1
expect_phase main
expect_picture promoted-and-turned
expect_title "Black to move"
# F11 and Alt+Enter are not pressed here: with no window manager SDL's
# fullscreen requests go unanswered, and on a busy machine the window can be
# left at the display's size. The run under a window manager (6.) presses them.
# F12: the monitor's 4:3, the window grows to 1280x960 (the game sees nothing).
xdotool key F12
expect_picture monitor-look 1280x960+0+0
# A window of another shape: the 4:3 picture letterboxed in 1500x1000 is
# 1333x1000 at x 83. At scales of 2 and more the window pixel at the centre
# of each picture pixel shows that pixel alone, blended edges or not.
# (At the top of the screen, so that all of it can be captured.)
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1500 1000
expect_picture letterboxed 1333x1000+83+0
bars=$(convert "xwd:$work/window.xwd" \( -clone 0 -crop 83x1000+0+0 \) \( -clone 0 -crop 83x1000+1417+0 \) \
    -delete 0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info: 2>/dev/null | tr -d '\n')
[ "$bars" = 00 ] || fail "the bars beside the picture are not black ($bars)"
xdotool key F12
type_keys Esc
expect_phase exit-question
expect_picture exit-question 1333x729+0+0
expect_title "Esc again to leave"
type_keys Esc
expect_exit "Esc Esc"

# 2. SIGTERM in the promotion wait.
start_game --new
typed=""
# shellcheck disable=SC2086
type_keys $white1 $black1 $white2 $black2 $white3 $black3 $white4 $black4 $white5
expect_picture promotion-wait-again
kill -TERM "$game_pid"
expect_exit "SIGTERM in the promotion wait"

# 3. A held key repeats (the cursor stops at column 1 however many repeats
#    come), then SIGINT at the exit question.
start_game --new
typed=""
xdotool keydown Left
sleep 1.5
xdotool keyup Left
typed=" Left Left Left"
expect_picture held-left
type_keys Esc
expect_picture exit-question-again
kill -INT "$game_pid"
expect_exit "SIGINT at the exit question"

# 4. The close button in the main loop.
if [ -n "$x11_close" ]; then
    start_game --new
    typed=""
    expect_picture start-again
    "$x11_close" "$window"
    expect_exit "the close button"
else
    echo "note: built without the X11 headers, the close button is not tried"
fi

# 5. Another program destroys the window (rather than asking it to close):
#    status 0, and at most one line said about it.
start_game --new
typed=""
type_keys Down Down
expect_picture before-windowclose
xdotool windowclose "$window"
expect_exit "xdotool windowclose"
[ "$(wc -l <"$work/game.log")" -le 1 ] ||
    fail "after windowclose the program printed: $(cat "$work/game.log")"
echo "ok: windowclose printed at most one line"

[ "$window_manager" = 1 ] || { echo "PASS"; exit 0; }

# 6. Under the window manager: fullscreen on and off, with both keys, from
#    the window's first size and from one the user gave it; the picture
#    centred in both looks, and keys reach the game in fullscreen. Then the
#    window manager's close.
window_size() {
    xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}'
}
expect_size() {  # WxH WHAT
    local size=""
    for _ in $(seq 100); do
        size=$(window_size)
        [ "$size" = "$1" ] && { echo "ok: $2: the window is $1"; return 0; }
        sleep 0.1
    done
    fail "$2: the window is $size, not $1"
}
# Black outside the picture: GEOMETRY... of the last capture.
expect_black() {
    local geometry maxima
    for geometry in "$@"; do
        maxima=$(convert "xwd:$work/window.xwd" -crop "$geometry" +repage \
            -format '%[fx:maxima.r+maxima.g+maxima.b]' info: 2>/dev/null)
        [ "$maxima" = 0 ] || fail "the bar $geometry beside the picture is not black ($maxima)"
    done
}
full=1920x1080
start_game --new
typed=""
expect_picture start-wm
expect_size 1280x700 "opened"
# F11 from the window's first size, moves typed in fullscreen.
xdotool key F11
expect_size "$full" "F11"
expect_picture fullscreen-start 1920x1050+0+15
expect_black 1920x15+0+0 1920x15+0+1065
# shellcheck disable=SC2086
type_keys $white1 $black1
expect_picture fullscreen-moves 1920x1050+0+15
xdotool key F12
expect_picture fullscreen-monitor-look 1440x1080+240+0
expect_black 240x1080+0+0 240x1080+1680+0
type_keys F1
expect_picture fullscreen-turned 1440x1080+240+0
xdotool key F12
expect_picture fullscreen-square-again 1920x1050+0+15
xdotool key F11
expect_size 1280x700 "F11 again"
expect_picture windowed-again
# Alt+Enter from a size the user gave the window: a taller one, where the
# picture stays at twice its size (a whole scale, so pixels compare exactly)
# between black bars above and below.
xdotool windowsize --sync "$window" 1280 800
expect_size 1280x800 "resized"
expect_picture resized 1280x700+0+50
xdotool key alt+Return
expect_size "$full" "Alt+Enter"
type_keys F1 F2
expect_picture fullscreen-alt-enter 1920x1050+0+15
xdotool key alt+Return
expect_size 1280x800 "Alt+Enter again"
expect_picture resized-again 1280x700+0+50
wmctrl -c 'Chess Program'
expect_exit "the window manager's close"
echo "PASS"
