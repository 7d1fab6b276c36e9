#!/bin/sh
# Runs the journal fuzzer for a while from journals made of the seed key
# scripts and the scripted games (each whole, and cut in the middle of its
# last token), after every input it once failed on.
#   run_journal_fuzzer.sh FUZZER FUZZ_SOURCE_DIR WORK_DIR SECONDS [FUZZER_OPTION...]
# New inputs collect in WORK_DIR/corpus; a failing input is left in WORK_DIR
# as crash-*, timeout-* or leak-*, to be replayed with
#   FUZZER WORK_DIR/crash-...
set -eu
fuzzer=$1 source=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus"
rm -rf "$work/seeds"
mkdir -p "$work/seeds"
for script in "$source"/seeds/*.keys "$source"/../games/*.keys; do
    name=$(basename "$script" .keys)
    { echo "# chessboard key journal"; sed 's/#.*//' "$script" | tr -s '[:space:]' '\n'; } >"$work/seeds/$name"
    head -c -2 "$work/seeds/$name" >"$work/seeds/$name.cut"
done
if [ -d "$source/journal_regressions" ] && [ -n "$(ls -A "$source/journal_regressions")" ]; then
    "$fuzzer" "$source"/journal_regressions/*
fi
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$@" "$work/corpus" "$work/seeds"
