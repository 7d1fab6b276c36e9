#!/bin/sh
# Installs what is missing, checks the sources, builds everything and runs
# the whole test suite twice: as built for players (g++), then again under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), together with a
# bounded run of the key fuzzer. `./test.sh quick` stops after the first
# pass. Each pass is a preset of CMakePresets.json.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test
scripts/check.sh
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== tests =="
cmake --preset tests
cmake --build --preset tests -j "$jobs"
ctest --preset tests -j "$jobs"

[ "${1:-}" = quick ] && exit 0

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer, key fuzzer =="
cmake --preset sanitized
cmake --build --preset sanitized -j "$jobs"
ctest --preset sanitized -j "$jobs"
