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
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$build/chessboard" ] || { echo "no chessboard in $build" >&2; exit 1; }
for tool in valgrind callgrind_control callgrind_annotate Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install valgrind xvfb)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/instructions-bench.XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$work/key_to_damage" "$here/key_to_damage.c" $(pkg-config --cflags --libs x11 xtst xdamage)
# shellcheck disable=SC2046
cc -O2 -o "$work/bare_keys" "$here/bare_keys.c" $(sdl2-config --cflags --libs)

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
XDG_STATE_HOME="$work/state"
export XDG_STATE_HOME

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
