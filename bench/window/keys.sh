#!/bin/bash
# Figures of a key's way to the screen, side by side under one Xvfb:
# chessboard against the floor, a bare SDL2 window-surface program that
# presents one small rectangle a key (bare_keys.c), and the same program
# presenting its whole window a key. Per series and program, one fresh start:
#
#   1. key to picture: 240 keys one at a time, XTest press to the window's
#      first XDamage event (key_to_damage.c), median and 95th percentile;
#   2. CPU per key: 2,000 keys at 500 a second, the program's CPU time
#      (/proc/PID/task/*/schedstat, every thread) over the keys;
#   3. 3,000 keys at 1,500 a second: the keys lost before they reached the
#      program (typed minus those it was given), for chessboard the keys its
#      15-key type-ahead dropped (it says so at exit), and for the bare
#      programs how many keys they fell behind at most (keys typed minus
#      pictures shown; a picture may come in several damage events, counted
#      on twelve keys typed one at a time first). chessboard draws keys that
#      came in together once, so its pictures do not count its keys; its
#      window must show the same picture after the keys as before (the keys
#      cycle Down Right Up Left, so the cursor comes back if none was lost).
#
# The machine may be busy: the programs take turns within each series, and
# the summary gives the median over the series.
#
# Usage: bench/window/keys.sh BUILD_DIR [SERIES]
# Needs: xvfb, libsdl2-dev, libxtst-dev, libxdamage-dev (installed here when
# missing and run as root), a C compiler, awk.
set -euo pipefail

build=$(cd "$1" && pwd)
series=${2:-5}
# shellcheck source=bench/window/x_bench.sh
. "$(dirname "$0")/x_bench.sh"
[ -x "$build/chessboard" ] || { echo "no chessboard in $build" >&2; exit 1; }

if ! pkg-config --exists xtst xdamage 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "needs libxtst-dev and libxdamage-dev (apt-get install libxtst-dev libxdamage-dev)" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        libxtst-dev libxdamage-dev >/dev/null
fi

bench_begin keys-bench
# shellcheck disable=SC2046
bench_build key_to_damage $(pkg-config --cflags --libs x11 xtst xdamage)
# shellcheck disable=SC2046
bench_build bare_keys $(sdl2-config --cflags --libs)
bench_xvfb

cpu_ns() {  # PID: CPU time of all its threads so far, in ns
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'
}

latency_keys=240
cpu_keys=2000
cpu_rate=500
burst_keys=3000
burst_rate=1500

names=("chessboard" "floor: 1 rect" "floor: full")
titles=("Chess Program" "Bare Keys" "Bare Keys")
commands=("$build/chessboard --new" "$work/bare_keys 1280 700 rect" "$work/bare_keys 1280 700 full")

# One series of one program; appends "median p95 cpu_ms dropped same behind
# lost" to $work/results.I.
measure() {  # I
    local i=$1 title=${titles[$1]} line median p95 before after cpu burst dropped same behind lost
    local sent=$((latency_keys + cpu_keys + burst_keys + 24)) counts
    # shellcheck disable=SC2086  # the command and its arguments
    CHESSBOARD_TYPE_AHEAD_COUNTS=1 ${commands[$i]} >"$work/out" 2>"$work/err" &
    program_pid=$!
    # The window up, focused, and drawn.
    "$work/key_to_damage" "$title" paced 0 0 >/dev/null
    line=$("$work/key_to_damage" "$title" latency "$latency_keys")
    median=$(echo "$line" | awk '{print $2}')
    p95=$(echo "$line" | awk '{print $4}')
    before=$(cpu_ns "$program_pid")
    "$work/key_to_damage" "$title" paced "$cpu_keys" "$cpu_rate" >/dev/null
    after=$(cpu_ns "$program_pid")
    cpu=$(awk -v a="$after" -v b="$before" -v n="$((cpu_keys + 12))" 'BEGIN {printf "%.3f", (a - b) / n / 1e6}')
    if [ "$i" = 0 ]; then
        burst=$("$work/key_to_damage" "$title" same-after "$burst_keys" "$burst_rate")
        same=$(echo "$burst" | tail -n1)
    else
        burst=$("$work/key_to_damage" "$title" paced "$burst_keys" "$burst_rate")
        same="-"
    fi
    bench_stop "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    # Each paced run starts with twelve keys one at a time.
    if [ "$i" = 0 ]; then
        # What came in to the window and what its type-ahead dropped, as
        # it says at exit.
        counts=$(sed -n 's/^chessboard: type-ahead: \([0-9]*\) came in, \([0-9]*\) dropped$/\1 \2/p' "$work/err")
        [ -n "$counts" ] || { echo "chessboard said nothing of its type-ahead" >&2; exit 1; }
        lost=$((sent - ${counts% *}))
        dropped=${counts#* }
        # chessboard draws keys that came in together once: its pictures
        # do not count its keys.
        behind="-"
    else
        lost=$((sent - $(sed -n 's/^keys //p' "$work/out")))
        dropped=0
        behind=$(echo "$burst" | sed -n 's/.*behind at most \([0-9]*\).*/\1/p')
    fi
    echo "$median $p95 $cpu $dropped $same $behind $lost" >>"$work/results.$i"
    printf '%-15s %9s %9s %9s %9s %9s %9s %s\n' "${names[$i]}" "$median" "$p95" "$cpu" "$behind" \
        "$lost" "$dropped" "$same"
}

printf '%-15s %9s %9s %9s %9s %9s %9s %s\n' "series, program" "median" "p95" "CPU/key" "behind" "lost" "dropped" "picture"
printf '%-15s %9s %9s %9s %9s %9s %9s %s\n' "" "ms" "ms" "ms" "keys" "keys" "keys" "after"
for s in $(seq "$series"); do
    echo "-- series $s"
    for i in 0 1 2; do
        measure "$i"
        sleep 0.2
    done
done

median_of() {  # FILE COLUMN
    awk -v c="$2" '{print $c}' "$1" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

echo
echo "medians over $series series ($latency_keys keys a series for the latency; CPU at $cpu_rate keys/s;"
echo " $burst_keys keys at $burst_rate/s; Xvfb 1920x1080x24, windows 1280x700; $(nproc) CPUs)"
printf '%-15s %9s %9s %10s %12s %10s %12s %12s\n' "program" "median ms" "p95 ms" "CPU/key ms" "most behind" \
    "lost" "dropped" "pictures"
for i in 0 1 2; do
    f="$work/results.$i"
    most=$(awk '{print $6}' "$f" | sort -g | tail -n1)
    dropped=$(awk '{s += $4} END {print s}' "$f")
    lost=$(awk '{s += $7} END {print s}' "$f")
    pictures=$(awk '$5 == "same" {s++} $5 == "differs" {d++} END {if (s + d) printf "%d same", s; else printf "-"}' "$f")
    printf '%-15s %9s %9s %10s %12s %10s %12s %12s\n' "${names[$i]}" "$(median_of "$f" 1)" \
        "$(median_of "$f" 2)" "$(median_of "$f" 3)" "$most" "$lost" "$dropped" "$pictures"
done
echo "lost: keys typed that never reached the program (the X server's queue);"
echo "dropped: keys chessboard's 15-key type-ahead dropped; picture: after the 1,500 keys/s,"
echo "the same as before only if the game took every key that reached it"
floor_median=$(median_of "$work/results.1" 1)
floor_cpu=$(median_of "$work/results.1" 3)
awk -v m="$(median_of "$work/results.0" 1)" -v fm="$floor_median" \
    -v c="$(median_of "$work/results.0" 3)" -v fc="$floor_cpu" \
    'BEGIN {printf "chessboard / floor (1 rect): key to picture %.2fx, CPU per key %.2fx\n", m / fm, c / fc}'
