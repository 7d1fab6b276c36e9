#!/bin/sh
# Runs two builds of chessboard-replay on the same key scripts and compares
# what they write: picture, state, trace, standard error and exit status,
# byte for byte.
#   scripts/compare-replays.sh OLD_REPLAY NEW_REPLAY SCRIPT.keys...
# Prints one line per difference, its progress on standard error (a line
# that rewrites itself on a terminal, a line every 500 scripts otherwise) and
# a summary; exit status 1 when any script differs. For a change that must
# not change the game, on thousands of generated scripts:
#   build/tests/chess_make_key_scripts /tmp/keys 3000
#   scripts/compare-replays.sh OLD/chessboard-replay build/chessboard-replay /tmp/keys/*.keys
set -eu
if [ $# -lt 3 ]; then
    echo "usage: scripts/compare-replays.sh OLD_REPLAY NEW_REPLAY SCRIPT.keys..." >&2
    exit 2
fi
old=$1 new=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run REPLAY SCRIPT DIR
    mkdir -p "$3"
    set +e
    "$1" --keys-file "$2" --screen "$3/screen.png" --state "$3/state.json" \
        --trace "$3/trace.jsonl" 2>"$3/stderr"
    echo "$?" >"$3/status"
    set -e
}

total=$#
progress() {  # DONE
    if [ -t 2 ]; then
        printf '\r%d of %d scripts compared' "$1" "$total" >&2
        [ "$1" -lt "$total" ] || printf '\n' >&2
    elif [ $(($1 % 500)) = 0 ] || [ "$1" = "$total" ]; then
        echo "$1 of $total scripts compared" >&2
    fi
}
scripts=0 tokens=0 differing=0 promotions=0 questions=0
for script in "$@"; do
    run "$old" "$script" "$work/old"
    run "$new" "$script" "$work/new"
    scripts=$((scripts + 1))
    tokens=$((tokens + $(sed 's/#.*//' "$script" | wc -w)))
    for output in screen.png state.json trace.jsonl stderr status; do
        if ! cmp -s "$work/old/$output" "$work/new/$output"; then
            echo "differs: $script: $output"
            differing=$((differing + 1))
        fi
    done
    if grep -q '"Phase": *"promotion"' "$work/new/trace.jsonl" 2>/dev/null; then
        promotions=$((promotions + 1))
    fi
    if grep -q '"Phase": *"exit-question"' "$work/new/trace.jsonl" 2>/dev/null; then
        questions=$((questions + 1))
    fi
    rm -rf "$work/old" "$work/new"
    progress "$scripts"
done
echo "$scripts scripts, $tokens tokens; $promotions reach a promotion wait," \
    "$questions the exit question; $differing differing outputs"
[ "$differing" -eq 0 ]
