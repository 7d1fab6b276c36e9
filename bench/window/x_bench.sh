# shellcheck shell=bash
# Sourced by the window benchmarks under X: their work folder, their own
# Xvfb, the small programs they build from this folder, and what is ended
# at exit. Sets `here` (this folder) and `work`.
#
#   bench_begin NAME       the work folder; at exit $program_pid and the
#                          Xvfb are ended and the folder removed
#   bench_build NAME ARGS  cc -O2 NAME.c from here into $work/NAME
#   bench_xvfb             an Xvfb of 1920x1080 as DISPLAY with a panel's 40
#                          rows kept free (chessboard opens at 2x, 1280x700;
#                          the bare windows get that size),
#                          chessboard's key journal in $work/state
#   bench_stop PID         SIGTERM, then SIGKILL after 2 s
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=""
xvfb_pid=""
panel_pid=""
program_pid=""

bench_cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$panel_pid" ]; then kill "$panel_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$work" ]; then rm -rf "$work"; fi
}

bench_begin() {  # NAME
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap bench_cleanup EXIT
}

bench_build() {  # NAME CC_ARGS...
    local name=$1
    shift
    cc -O2 -o "$work/$name" "$here/$name.c" "$@"
}

bench_xvfb() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    c++ -O2 -o "$work/x11_panel" "$here/../../tests/e2e/x11_panel.cpp" -lX11
    "$work/x11_panel" 40 >"$work/panel" &
    panel_pid=$!
    for _ in $(seq 100); do [ -s "$work/panel" ] && break; sleep 0.05; done
    # chessboard's key journal goes here, not into the user's own game.
    XDG_STATE_HOME="$work/state"
    export XDG_STATE_HOME
}

bench_stop() {  # PID
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    kill -KILL "$1" 2>/dev/null || true
}
