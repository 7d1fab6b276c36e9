#!/bin/bash
# End to end on Wayland, with SDL's Wayland driver, under Weston:
# - on Weston's headless backend, which offers no seat (no keyboard): a clear
#   one-line message and status 1, never a crash; likewise for a Wayland
#   socket that is not there;
# - on Weston's X11 backend on Xvfb, which has a seat: the window opens, shows
#   the start picture (Weston's screenshooter against chessboard-replay),
#   takes keys, and SIGTERM ends it with status 0.
#
# Usage: chessboard_wayland.sh CHESSBOARD CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where weston or Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2

for tool in weston weston-screenshooter Xvfb; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "SKIPPED: $tool is not installed (apt-get install weston xvfb)"
        exit 77
    }
done
for tool in xdotool convert compare; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "FAIL: weston is here but $tool is not (apt-get install xdotool imagemagick)"
        exit 1
    }
done

# shellcheck source=tests/e2e/work_folder.sh
. "$(dirname "$0")/work_folder.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/chessboard-wayland.XXXXXX")
pids=()
game_pid=""
# What the test started ends with it, however it ends.
end_started() {
    local pid
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    work_folder_end
}
trap end_started EXIT

# A runtime directory of its own, so that no compositor of the machine's
# answers, and no X display.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The key journal goes here; the game below is a new one (--new).
export XDG_STATE_HOME="$work/state"
# Weston and the game keep nothing in the user's HOME either.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

start_weston() {  # SOCKET LOG ARGS...
    local socket=$1 log=$2
    shift 2
    weston --socket="$socket" --idle-time=0 "$@" >"$log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        sleep 0.05
    done
    fail "weston $* did not start: $(cat "$log")"
}

# Runs chessboard to its end: STATUS MESSAGE-PATTERN WHAT, then env settings.
expect_refusal() {
    local status=$1 pattern=$2 what=$3 got=0
    shift 3
    env "$@" timeout 10 "$chessboard" >"$work/out.log" 2>&1 || got=$?
    [ "$got" = "$status" ] || fail "$what: status $got, not $status: $(cat "$work/out.log")"
    [ "$(wc -l <"$work/out.log")" = 1 ] || fail "$what: not one line: $(cat "$work/out.log")"
    grep -qE "$pattern" "$work/out.log" || fail "$what: the message is: $(cat "$work/out.log")"
    echo "ok: $what: $(cat "$work/out.log")"
}

# 1. Headless: no seat, and sockets that are not there.
start_weston chess-headless "$work/weston-headless.log" --backend=headless-backend.so
expect_refusal 1 'offers no seat' "headless Weston, Wayland driver asked for" \
    SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=chess-headless
expect_refusal 1 '^chessboard: no display' "headless Weston, no driver asked for" \
    WAYLAND_DISPLAY=chess-headless
expect_refusal 1 'no Wayland compositor answers.*"chess-none"' "a missing socket" \
    SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=chess-none
expect_refusal 1 '^chessboard: no display' "a missing socket, no driver asked for" \
    WAYLAND_DISPLAY=chess-none

# 2. Weston on its X11 backend, in an Xvfb display: a 1280x700 output, on
#    which the kiosk shell gives the window the whole output, the picture at
#    twice its size.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
x_display=":$(head -n1 "$work/display")"
DISPLAY=$x_display start_weston chess-x11 "$work/weston-x11.log" --backend=x11-backend.so \
    --use-pixman --width=1280 --height=700 --shell=kiosk-shell.so --debug
weston_x11_pid=${pids[-1]}
weston_window=$(DISPLAY=$x_display timeout 10 xdotool search --sync --class '^Weston Compositor$' |
    head -n1) || fail "no Weston window on Xvfb"
# Weston draws its pointer over the game: it goes to the output's lower
# right corner, where the picture is black and the check leaves out 16x16
# pixels.
DISPLAY=$x_display xdotool mousemove --window "$weston_window" 1276 696
# Weston's window takes the X keyboard focus before the game opens: a focus
# moved later goes out and in again, and Weston can be left without it.
DISPLAY=$x_display xdotool windowfocus --sync "$weston_window"

# Under AddressSanitizer, no leak check of this run: libdecor, libwayland and
# Mesa's driver (unloaded by then, so its frames have no names) keep memory to
# the end; the X11 runs check the game's own.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    WAYLAND_DISPLAY=chess-x11 SDL_VIDEODRIVER=wayland "$chessboard" --new >"$work/game.log" 2>&1 &
game_pid=$!

shot=0
typed=""
expect_picture() {  # NAME
    local name=$1 differing="" file
    "$replay" --keys "$typed" --screen "$work/$name.want.png" || fail "chessboard-replay failed"
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || fail "chessboard ended: $(cat "$work/game.log")"
        shot=$((shot + 1))
        mkdir "$work/shot$shot"
        (cd "$work/shot$shot" && WAYLAND_DISPLAY=chess-x11 weston-screenshooter >/dev/null 2>&1) ||
            fail "weston-screenshooter failed"
        file=$(find "$work/shot$shot" -name "*.png" | head -n1)
        if [ -n "$file" ] && convert "$file" -crop 1280x700+0+0 +repage -fill black \
            -draw 'rectangle 1264,684 1279,699' -sample '640x350!' "$work/$name.got.png" 2>/dev/null; then
            differing=$(compare -metric AE "$work/$name.got.png" "$work/$name.want.png" null: 2>&1 ||
                true)
            [ "$differing" = 0 ] && { echo "ok: Wayland: $name"; return 0; }
        fi
        sleep 0.2
    done
    fail "Wayland: $name: $differing pixels differ from the replay after:$typed"
}
expect_picture start
# Keys through Weston's seat: White's pawn of column 4 two squares up, and
# the board turned.
for key in KP_Down KP_Down KP_Down space KP_Up KP_Up space F1; do
    DISPLAY=$x_display xdotool key --delay 30 "$key"
done
typed="Down Down Down Space Up Up Space F1"
expect_picture moved-and-turned

kill -TERM "$game_pid"
status=0
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "SIGTERM did not end the program"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "SIGTERM ended the program with status $status: $(cat "$work/game.log")"
echo "ok: Wayland: SIGTERM ends it with status 0"

# 3. The compositor going away under the game, which resumed the journal:
#    status 1, the game's own line, and the journal still holds every key.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    WAYLAND_DISPLAY=chess-x11 SDL_VIDEODRIVER=wayland "$chessboard" >"$work/game.log" 2>&1 &
game_pid=$!
expect_picture resumed
DISPLAY=$x_display xdotool key --delay 30 KP_Down
typed="$typed Down"
expect_picture resumed-and-on
kill -TERM "$weston_x11_pid"
status=0
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game went on without its compositor"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 1 ] || fail "status $status, not 1, when the compositor went away: $(cat "$work/game.log")"
grep -qxF "chessboard: the display went away; the game is kept in the journal" "$work/game.log" ||
    fail "the game said, when the compositor went away: $(cat "$work/game.log")"
keys=$(grep -v '^#' "$XDG_STATE_HOME/chessboard/game.keys" | tr '\n' ' ' | sed 's/ *$//')
[ "$keys" = "$typed" ] || fail "the journal holds \"$keys\", not the keys typed: $typed"
echo "ok: Wayland: the compositor gone, status 1, the journal kept"
echo "PASS"
