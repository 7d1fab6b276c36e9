#!/bin/bash
# Window figures, side by side under one Xvfb: chessboard against a bare SDL2
# window drawn through its window surface (the yardstick) and a bare SDL2
# renderer. For each: the time from start to a visible, drawn window (median
# of RUNS starts, by time_to_window.c), the peak RSS (/usr/bin/time -v) and
# the CPU ticks used over 5 s of idling (/proc/PID/stat, utime + stime).
#
# Usage: bench/window/measure.sh BUILD_DIR [RUNS]
# Needs: xvfb, libsdl2-dev (with libx11-dev), time (GNU time), bc, procps, a C compiler.
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-20}
# shellcheck source=bench/window/x_bench.sh
. "$(dirname "$0")/x_bench.sh"
bench_begin window-bench
bench_build time_to_window -lX11
# shellcheck disable=SC2046
bench_build bare_window $(sdl2-config --cflags --libs)
# shellcheck disable=SC2046
bench_build bare_renderer $(sdl2-config --cflags --libs)
bench_xvfb

ticks() {  # PID: utime + stime
    awk '{print $14 + $15}' "/proc/$1/stat"
}

start_once() {  # TITLE PROGRAM [ARGS...]: prints ms to a drawn window, stops it
    local title=$1 line pid
    shift
    line=$("$work/time_to_window" "$title" 8 8 "$@" 2>"$work/pid")
    pid=$(sed -n 's/^pid //p' "$work/pid")
    bench_stop "$pid"
    sleep 0.1
    echo "${line%% *}"
}

idle_figures() {  # TITLE PROGRAM [ARGS...]: prints peak RSS in MB and idle ticks
    local title=$1 time_pid program_pid before after rss
    shift
    rm -f "$work/time.txt"
    "$work/time_to_window" "$title" 8 8 /usr/bin/time -v -o "$work/time.txt" "$@" \
        >/dev/null 2>"$work/pid"
    time_pid=$(sed -n 's/^pid //p' "$work/pid")
    program_pid=$(pgrep -P "$time_pid" | head -n1)
    sleep 1
    before=$(ticks "$program_pid")
    sleep 5
    after=$(ticks "$program_pid")
    bench_stop "$program_pid"
    for _ in $(seq 40); do [ -s "$work/time.txt" ] && break; sleep 0.05; done
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "$(echo "scale=1; $rss / 1024" | bc) $((after - before))"
}

names=("chessboard" "bare window" "bare renderer")
titles=("Chess Program" "Bare Window" "Bare Renderer")
commands=("$build/chessboard" "$work/bare_window 1280 700" "$work/bare_renderer 1280 700")
declare -A times
# Interleaved, so that a slow moment of the machine hits all three alike.
for _ in $(seq "$runs"); do
    for i in 0 1 2; do
        # shellcheck disable=SC2086
        times[$i]+="$(start_once "${titles[$i]}" ${commands[$i]}) "
    done
done

printf '%-15s %8s %8s %8s %10s %12s\n' "program" "median" "min" "max" "peak RSS" "idle CPU"
printf '%-15s %8s %8s %8s %10s %12s\n' "" "ms" "ms" "ms" "MB" "ticks in 5s"
for i in 0 1 2; do
    # shellcheck disable=SC2086  # one word a start
    sorted=$(printf '%s\n' ${times[$i]} | sort -n)
    median=$(echo "$sorted" | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')
    # shellcheck disable=SC2086
    read -r rss ticks_idle <<<"$(idle_figures "${titles[$i]}" ${commands[$i]})"
    printf '%-15s %8.1f %8.1f %8.1f %10.1f %12d\n' "${names[$i]}" "$median" \
        "$(echo "$sorted" | head -n1)" "$(echo "$sorted" | tail -n1)" "$rss" "$ticks_idle"
done
echo "($runs starts each, interleaved; Xvfb 1920x1080x24; windows 1280x700; $(nproc) CPUs;"
echo " ticks of $(getconf CLK_TCK) a second)"
