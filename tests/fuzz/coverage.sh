#!/bin/sh
# Line and branch coverage of the game's code by a key fuzzer corpus:
#   tests/fuzz/coverage.sh CORPUS_DIR... 
# Builds build-coverage/ (clang, source-based coverage), plays every input
# of the given folders once and prints llvm-cov's report of model/,
# display/, control/ and platform/.
set -eu
cd "$(dirname "$0")/../.."
[ $# -ge 1 ] || { echo "usage: $0 CORPUS_DIR..." >&2; exit 2; }
llvm_version=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p')
profdata=$(command -v "llvm-profdata-$llvm_version" || command -v llvm-profdata)
cov=$(command -v "llvm-cov-$llvm_version" || command -v llvm-cov)
cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCHESS_SANITIZE=ON -DCHESS_FUZZ=ON -DCHESS_WITH_SDL=OFF -DCHESS_WITH_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build build-coverage --target chess_key_fuzzer -j "$(nproc)" >/dev/null
fuzzer=build-coverage/tests/fuzz/chess_key_fuzzer
rm -f build-coverage/keys.profraw
LLVM_PROFILE_FILE=build-coverage/keys.profraw "$fuzzer" -runs=0 "$@" 2>&1 | grep -E "INITED|key fuzzer"
"$profdata" merge -sparse build-coverage/keys.profraw -o build-coverage/keys.profdata
"$cov" report "$fuzzer" -instr-profile=build-coverage/keys.profdata \
    model/ display/ control/ platform/screen.cpp
