#!/bin/bash
# The program's own instructions a key, counted by valgrind's callgrind in
# the real window under Xvfb: chessboard against the floor (bare_keys.c, one
# small rectangle a key). Counts do not vary with what else the machine
# does, as times do; they leave out the kernel's and the X server's share,
# which the two programs have alike (see keys.sh for times).
#
# Per program: started under callgrind with counting off, 12 keys to settle,
# then counting on for KEYS keys at 50 a second (Down, Right, Up, Left).
#
# Usage: bench/window/instructions.sh BUILD_DIR [KEYS]
# Needs: valgrind, xvfb, libsdl2-dev, libxtst-dev, libxdamage-dev, a C
# compiler.
set -euo pipefail

build=$(cd "$1" && pwd)
keys=${2:-200}
# shellcheck source=bench/window/x_bench.sh
. "$(dirname "$0")/x_bench.sh"
[ -x "$build/chessboard" ] || { echo "no chessboard in $build" >&2; exit 1; }
for tool in valgrind callgrind_control callgrind_annotate Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install valgrind xvfb)" >&2; exit 1; }
done

bench_begin instructions-bench
# shellcheck disable=SC2046
bench_build key_to_damage $(pkg-config --cflags --libs x11 xtst xdamage)
# shellcheck disable=SC2046
bench_build bare_keys $(sdl2-config --cflags --libs)
bench_xvfb

count() {  # NAME TITLE COMMAND...: instructions a key
    local name=$1 title=$2
    shift 2
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/$name.out" \
        "$@" >/dev/null 2>"$work/$name.log" &
    program_pid=$!
    "$work/key_to_damage" "$title" paced 0 0 >/dev/null
    callgrind_control -i on "$program_pid" >/dev/null 2>&1
    # Twelve keys one at a time come first in a paced run.
    "$work/key_to_damage" "$title" paced "$keys" 50 >/dev/null
    callgrind_control -i off "$program_pid" >/dev/null 2>&1
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    callgrind_annotate "$work/$name.out" 2>/dev/null |
        awk -v n="$((keys + 12))" '/PROGRAM TOTALS/ {gsub(",", "", $1); printf "%.0f\n", $1 / n}'
}

chess=$(count chessboard "Chess Program" "$build/chessboard" --new)
floor=$(count floor "Bare Keys" "$work/bare_keys" 1280 700 rect)
echo "instructions a key in the program itself (callgrind, $keys keys, windows 1280x700):"
echo "  chessboard           $chess"
echo "  floor: 1 rect        $floor"
awk -v c="$chess" -v f="$floor" 'BEGIN {printf "chessboard / floor: %.2fx\n", c / f}'
