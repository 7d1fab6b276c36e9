#!/bin/bash
# Window figures on Wayland, side by side under one Weston (its X11 backend on
# Xvfb, pixman renderer, a 1280x700 output that the kiosk shell gives each
# window whole): chessboard against a bare SDL2 window drawn through its
# window surface (the yardstick; on SDL's Wayland driver that surface comes
# through a renderer, as chessboard's does) and a bare SDL2 renderer. For
# each: the peak RSS (/usr/bin/time -v) of a 6 s run and the CPU ticks used
# over 5 s of idling (/proc/PID/stat, utime + stime), median of RUNS runs.
#
# Usage: bench/window/measure_wayland.sh BUILD_DIR [RUNS]
# Needs: weston, xvfb, libsdl2-dev, time (GNU time), bc, a C compiler.
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wayland-bench.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$work/bare_window" "$here/bare_window.c" $(sdl2-config --cflags --libs)
# shellcheck disable=SC2046
cc -O2 -o "$work/bare_renderer" "$here/bare_renderer.c" $(sdl2-config --cflags --libs)

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export XDG_RUNTIME_DIR="$work/run" XDG_STATE_HOME="$work/state"
mkdir -m 700 "$XDG_RUNTIME_DIR"
DISPLAY=":$(head -n1 "$work/display")" weston --socket=bench --idle-time=0 \
    --backend=x11-backend.so --use-pixman --width=1280 --height=700 --shell=kiosk-shell.so \
    >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/bench" ] && break; sleep 0.05; done
unset DISPLAY
export WAYLAND_DISPLAY=bench SDL_VIDEODRIVER=wayland

ticks() {  # PID: utime + stime
    awk '{print $14 + $15}' "/proc/$1/stat"
}

once() {  # PROGRAM [ARGS...]: prints peak RSS in MB and idle ticks
    local time_pid program_pid before after rss
    rm -f "$work/time.txt"
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 &
    time_pid=$!
    sleep 1
    program_pid=$(pgrep -P "$time_pid" | head -n1)
    before=$(ticks "$program_pid")
    sleep 5
    after=$(ticks "$program_pid")
    kill -TERM "$program_pid"
    wait "$time_pid" || true
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "$(echo "scale=1; $rss / 1024" | bc) $((after - before))"
}

median() {
    sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}

names=("chessboard" "bare window" "bare renderer")
# The bare window asks for no acceleration, which SDL's Wayland driver
# cannot give; the environment overrides it, as chessboard does on Wayland.
commands=("$build/chessboard --new" "env SDL_FRAMEBUFFER_ACCELERATION=1 $work/bare_window 1280 700"
    "$work/bare_renderer 1280 700")
declare -A rss_of ticks_of
for _ in $(seq "$runs"); do
    for i in 0 1 2; do
        # shellcheck disable=SC2086
        read -r rss idle <<<"$(once ${commands[$i]})"
        rss_of[$i]+="$rss "
        ticks_of[$i]+="$idle "
    done
done
printf '%-15s %10s %12s\n' "program" "peak RSS" "idle CPU"
printf '%-15s %10s %12s\n' "" "MB" "ticks in 5s"
for i in 0 1 2; do
    # shellcheck disable=SC2086
    printf '%-15s %10.1f %12s\n' "${names[$i]}" "$(printf '%s\n' ${rss_of[$i]} | median)" \
        "$(printf '%s\n' ${ticks_of[$i]} | median)"
done
echo "(median of $runs runs each, interleaved; Weston $(weston --version 2>&1 | awk '{print $2}'),"
echo " X11 backend, pixman, 1280x700; $(nproc) CPUs; ticks of $(getconf CLK_TCK) a second)"
