#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite
# twice: as built for players (g++), then again under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), together with a bounded run of the key
# fuzzer. `./test.sh quick` stops after the first pass.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test
scripts/check.sh
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== tests =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

[ "${1:-}" = quick ] && exit 0

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer, key fuzzer =="
cmake -S . -B build-sanitized -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCHESS_SANITIZE=ON -DCHESS_FUZZ=ON -DCHESS_WITH_BENCH=OFF
cmake --build build-sanitized -j "$jobs"
ctest --test-dir build-sanitized --output-on-failure -j "$jobs"
