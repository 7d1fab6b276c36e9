#!/bin/sh
# Runs the key fuzzer for a while from the seed key scripts (and the scripted
# games), after every
# input it once failed on.
#   run_fuzzer.sh FUZZER CORPUS_TOOL FUZZ_SOURCE_DIR WORK_DIR SECONDS [FUZZER_OPTION...]
# New inputs collect in WORK_DIR/corpus; a failing input is left in WORK_DIR
# as crash-*, timeout-* or leak-*, to be replayed with
#   FUZZER WORK_DIR/crash-...
set -eu
fuzzer=$1 corpus_tool=$2 source=$3 work=$4 seconds=$5
shift 5
mkdir -p "$work/corpus"
rm -rf "$work/seeds"
"$corpus_tool" "$work/seeds" "$source"/seeds/*.keys "$source"/../games/*.keys
if [ -d "$source/regressions" ] && [ -n "$(ls -A "$source/regressions")" ]; then
    "$fuzzer" "$source"/regressions/*
fi
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$@" "$work/corpus" "$work/seeds"
