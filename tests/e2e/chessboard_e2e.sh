#!/bin/bash
# End to end: the real chessboard under Xvfb, keys typed with xdotool, the
# window captured with xwd and compared pixel for pixel, after scaling back to
# 640x350, with what chessboard-replay draws for the same keys.
#
# Usage: chessboard_e2e.sh CHESSBOARD CHESSBOARD_REPLAY [X11_CLOSE]
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2
x11_close=${3:-}

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: Xvfb is not installed (apt-get install xvfb xdotool x11-apps imagemagick)"
    exit 77
fi
for tool in xdotool xwd convert compare; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "FAIL: Xvfb is here but $tool is not (apt-get install xdotool x11-apps imagemagick)"
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/chessboard-e2e.XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    if [ "${keep_work:-0}" = 1 ]; then
        echo "pictures kept in $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    keep_work=1
    exit 1
}

# A screen on which the window opens at twice the size: 1280x700.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# The key journal goes here; every start below is a new game (--new).
export XDG_STATE_HOME="$work/state"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# The replay's tokens as X keys: Up and Down from the keypad (Num Lock is
# off), the other arrows from the main block.
xkey() {
    case "$1" in
        Up) echo KP_Up ;;
        Down) echo KP_Down ;;
        Space) echo space ;;
        Esc) echo Escape ;;
        *) echo "$1" ;;
    esac
}

window=""
start_game() {
    "$chessboard" --new >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --name '^Chess Program$' | head -n1) ||
        fail "no window titled \"Chess Program\" appeared: $(cat "$work/game.log")"
    xdotool windowfocus --sync "$window"
}

typed=""
type_keys() {
    local token
    for token in "$@"; do
        xdotool key --delay 20 "$(xkey "$token")"
        typed="$typed $token"
    done
}

# Captures the window, crops the picture's rectangle and scales it back.
capture() {  # OUT.png GEOMETRY
    xwd -silent -id "$window" -out "$work/window.xwd" &&
        convert "xwd:$work/window.xwd" -crop "$2" +repage -sample '640x350!' "$1" 2>/dev/null
}

# Waits until the window shows what the replay shows after the keys typed so
# far, or gives up after ten seconds.
expect_picture() {  # NAME [GEOMETRY]
    local name=$1 geometry=${2:-1280x700+0+0} differing=""
    "$replay" --keys "$typed" --screen "$work/$name.want.png" ||
        fail "chessboard-replay failed on:$typed"
    for _ in $(seq 100); do
        if capture "$work/$name.got.png" "$geometry"; then
            differing=$(compare -metric AE "$work/$name.got.png" "$work/$name.want.png" null: 2>&1 || true)
            [ "$differing" = 0 ] && { echo "ok: $name"; return 0; }
        fi
        sleep 0.1
    done
    fail "$name: $differing pixels differ from the replay after:$typed"
}

expect_phase() {  # PHASE
    "$replay" --keys "$typed" --state "$work/state.json"
    grep -q "\"Phase\": *\"$1\"" "$work/state.json" || fail "the keys do not reach the $1 phase"
}

expect_exit() {  # what ended it
    local status=0
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1 did not end the program"
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" = 0 ] || fail "$1 ended the program with status $status"
    echo "ok: $1 ends it with status 0"
}

# The moves: White's pawn of column 1 walks up, captures on row 2 and then the
# Rook on row 1, while Black's pawn of column 8 walks down.
white1="F2 Down Down Down Left Left Left Space Up Up Space"
black1="Up Up Up Right Right Right Right Right Right Right Space Down Space"
white2="Down Down Left Left Left Left Left Left Left Space Up Space"
black2="Up Right Right Right Right Right Right Right Space Down Space"
white3="Left Left Left Left Left Left Left Space Up Space"
black3="Down Right Right Right Right Right Right Right Space Down Space"
white4="Up Up Left Left Left Left Left Left Left Space Up Right Space"
black4="Down Down Down Right Right Right Right Right Right Space Down Space"
white5="Up Up Up Up Left Left Left Left Left Left Space Up Left Space"

# 1. A whole game: arrows, Space, F2, the promotion wait, a letter, F1, both
#    looks, a resized window, the exit question, Esc Esc.
start_game
expect_picture start
# shellcheck disable=SC2086
type_keys $white1 $black1
expect_picture first-moves
# shellcheck disable=SC2086
type_keys $white2 $black2 $white3 $black3 $white4 $black4 $white5
expect_phase promotion
expect_picture promotion-wait
type_keys q Up   # neither chooses
expect_picture promotion-wait-still
# Q typed with Caps Lock on: the text of the user's keyboard state.
xdotool key --delay 20 Caps_Lock q Caps_Lock
typed="$typed Q"
type_keys F1
expect_phase main
expect_picture promoted-and-turned
# F11 and Alt+Enter are not pressed here: with no window manager SDL's
# fullscreen requests go unanswered, and on a busy machine the window can be
# left at the display's size. Their translation is covered by the unit tests.
# F12: the monitor's 4:3, the window grows to 1280x960 (the game sees nothing).
xdotool key F12
expect_picture monitor-look 1280x960+0+0
# A window of another shape: the 4:3 picture letterboxed in 1000x600 is
# 800x600 at x 100.
xdotool windowsize --sync "$window" 1000 600
expect_picture letterboxed 800x600+100+0
bars=$(convert "xwd:$work/window.xwd" \( -clone 0 -crop 100x600+0+0 \) \( -clone 0 -crop 100x600+900+0 \) \
    -delete 0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info: 2>/dev/null | tr -d '\n')
[ "$bars" = 00 ] || fail "the bars beside the picture are not black ($bars)"
xdotool key F12
type_keys Esc
expect_phase exit-question
expect_picture exit-question 800x438+0+0
type_keys Esc
expect_exit "Esc Esc"

# 2. SIGTERM in the promotion wait.
start_game
typed=""
# shellcheck disable=SC2086
type_keys $white1 $black1 $white2 $black2 $white3 $black3 $white4 $black4 $white5
expect_picture promotion-wait-again
kill -TERM "$game_pid"
expect_exit "SIGTERM in the promotion wait"

# 3. A held key repeats (the cursor stops at column 1 however many repeats
#    come), then SIGINT at the exit question.
start_game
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
    start_game
    typed=""
    expect_picture start-again
    "$x11_close" "$window"
    expect_exit "the close button"
else
    echo "note: built without the X11 headers, the close button is not tried"
fi
echo "PASS"
