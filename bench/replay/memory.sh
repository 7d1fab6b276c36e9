#!/bin/bash
# Peak memory of chessboard-replay against the length of its key script:
# scripts of 1 MB and 50 MB (arrow keys, four tokens a line), read from a
# file and from a pipe, each with the state written, against the floor of an
# empty script. Figures: GNU time's "Maximum resident set size" and the
# elapsed time of one run each.
#
# Usage: bench/replay/memory.sh [CHESSBOARD_REPLAY]   (default build/chessboard-replay)
# Needs: time (GNU time).
set -euo pipefail

replay=${1:-build/chessboard-replay}
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/replay-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

make_script() {  # BYTES OUT
    local line="Up Down Left Right"
    head -n "$(($1 / (${#line} + 1)))" <(yes "$line") >"$2"
}
make_script 1000000 "$work/1mb.keys"
make_script 50000000 "$work/50mb.keys"
: >"$work/empty.keys"

measure() {  # LABEL COMMAND...
    local label=$1
    shift
    /usr/bin/time -f '%M %e' -o "$work/time" "$@" >/dev/null
    read -r kb seconds <"$work/time"
    printf '%-34s %8s KB %8s s\n' "$label" "$kb" "$seconds"
}

printf '%-34s %11s %10s\n' "script" "peak RSS" "elapsed"
for name in empty 1mb 50mb; do
    tokens=$(wc -w <"$work/$name.keys")
    measure "$name ($tokens tokens), file" \
        "$replay" --keys-file "$work/$name.keys" --state "$work/state.json"
    measure "$name ($tokens tokens), pipe" \
        "$replay" --keys-file - --state "$work/state.json" < <(cat "$work/$name.keys")
done
