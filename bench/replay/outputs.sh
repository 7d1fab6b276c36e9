#!/bin/bash
# What writing the outputs costs chessboard-replay, and what its progress
# line costs a long run, each against a floor measured in the same run,
# taking turns:
# - 200 short runs writing picture, state and trace to files (a temporary
#   beside each, synced, renamed), against the same runs writing them to
#   /dev/null (written directly);
# - the same short runs with the state on standard output, against the
#   state written to a file;
# - a run of about 3 s with standard error on a terminal (the progress line
#   shown), against the same run with standard error on a file.
#
# Usage: bench/replay/outputs.sh [CHESSBOARD_REPLAY]   (default build/chessboard-replay)
# Needs: script (util-linux).
set -euo pipefail

replay=${1:-build/chessboard-replay}
work=$(mktemp -d "${TMPDIR:-/tmp}/replay-outputs.XXXXXX")
trap 'rm -rf "$work"' EXIT

seconds() {  # COMMAND...: the elapsed seconds of running it
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

short="Down Down Down Space Up Up Space F2 Right Right"
to_files() {
    for _ in $(seq 200); do
        "$replay" --keys "$short" --screen "$work/p.png" --state "$work/s.json" --trace "$work/t.jsonl"
    done
}
to_null() {
    for _ in $(seq 200); do
        "$replay" --keys "$short" --screen /dev/null --state /dev/null --trace /dev/null
    done
}
state_out() {
    for _ in $(seq 200); do
        "$replay" --keys "$short" --state - >/dev/null
    done
}
state_file() {
    for _ in $(seq 200); do
        "$replay" --keys "$short" --state "$work/s.json"
    done
}

head -n 11000 <(yes F1) >"$work/long.keys"
on_terminal() {
    script -qec "'$replay' --keys-file '$work/long.keys' --state '$work/a.json'" /dev/null >/dev/null
}
on_file() {
    "$replay" --keys-file "$work/long.keys" --state "$work/b.json" 2>"$work/err"
}

ratio() {  # LABEL A B: three turns each, the ratio of the sums
    local label=$1 a=0 b=0
    for _ in 1 2 3; do
        a=$(echo "$a + $(seconds "$2")" | bc -l)
        b=$(echo "$b + $(seconds "$3")" | bc -l)
    done
    printf '%-44s %7.3f s %7.3f s %6.3fx\n' "$label" "$(echo "$a / 3" | bc -l)" \
        "$(echo "$b / 3" | bc -l)" "$(echo "$a / $b" | bc -l)"
}

printf '%-44s %9s %9s %7s\n' "what" "it" "floor" "ratio"
ratio "200 runs, three files / /dev/null" to_files to_null
ratio "200 runs, state on stdout / to a file" state_out state_file
ratio "long run, progress on a terminal / none" on_terminal on_file
