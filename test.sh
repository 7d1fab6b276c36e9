#!/bin/sh
# Installs what is missing, checks the sources, builds everything and runs
# the whole test suite twice: as built for players (g++), then again under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), together with a
# bounded run of the key fuzzer. `./test.sh quick` stops after the first
# pass. Each build is a preset of CMakePresets.json.
#
# It prints a line a stage, ctest's closing summary of each pass, and for
# whatever fails its output; the full output of every stage is in
# build/logs/. The suite runs with a HOME and XDG folders of its own
# (build/test-home); what it could still write into the real HOME, the game's
# journal folder there (reached through the password file where a test runs
# the game without HOME), must be as it was afterwards. Whatever else writes
# into HOME meanwhile, a desktop in use, is none of the suite's.
set -eu
cd "$(dirname "$0")"
case "${1:-}" in
    "" | quick) ;;
    *) echo "usage: ./test.sh [quick]" >&2; exit 2 ;;
esac
scripts/install-deps.sh test
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
logs="$PWD/build/logs"
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/home-*.txt

# The game's journal folders in the real HOME (and the password file's home,
# where a program run without HOME puts it), to compare with at the end.
passwd_home=$(getent passwd "$(id -u)" 2>/dev/null | cut -d: -f6 || true)
journal_folders() {
    for base in "${XDG_STATE_HOME:-}" "${HOME:+$HOME/.local/state}" "${passwd_home:+$passwd_home/.local/state}"; do
        case "$base" in /*) echo "$base/chessboard" ;; esac
    done | LC_ALL=C sort -u
}
home_files() {
    journal_folders | while IFS= read -r folder; do
        find "$folder" -xdev 2>/dev/null || true
    done | LC_ALL=C sort
}
home_files >"$logs/home-before.txt"
# The suite's own HOME and XDG folders, fresh for each run.
suite_home="$PWD/build/test-home"
rm -rf "$suite_home"
mkdir -p "$suite_home"
in_suite_home() {  # COMMAND...
    HOME="$suite_home" XDG_CONFIG_HOME="$suite_home/.config" XDG_CACHE_HOME="$suite_home/.cache" \
        XDG_DATA_HOME="$suite_home/.local/share" XDG_STATE_HOME="$suite_home/.local/state" "$@"
}

# Runs COMMAND with its output in build/logs/NAME.log and says how it went;
# on a failure it shows the end of the log and stops the run.
stage() {  # NAME TITLE COMMAND...
    name=$1 title=$2
    shift 2
    printf '%-64s' "$title"
    started=$(date +%s)
    if "$@" >"$logs/$name.log" 2>&1; then
        echo "ok ($(($(date +%s) - started)) s)"
        return 0
    fi
    echo "FAILED"
    tail -n 40 "$logs/$name.log" | cut -c1-200
    echo "full log: build/logs/$name.log"
    exit 1
}

# Configures and builds PRESET. The players' build is made once more as
# play-check, with warnings as errors: it must compile without a warning.
preset_build() {  # PRESET
    cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"
}

# ctest of PRESET (built in BUILD_DIR) into build/logs/NAME.log: ctest's closing summary, and the
# output of each test that failed, as ctest recorded it.
ctest_pass() {  # NAME PRESET BUILD_DIR
    status=0
    in_suite_home ctest --preset "$2" -j "$jobs" >"$logs/$1.log" 2>&1 || status=$?
    grep -E '^(100% tests passed|[0-9]+% tests passed), ' "$logs/$1.log" || true
    [ "$status" = 0 ] && return 0
    dir=$3
    failed="$dir/Testing/Temporary/LastTestsFailed.log"
    if [ -f "$failed" ]; then
        cut -d: -f2- "$failed" | while IFS= read -r test; do
            echo "FAILED: $test"
            awk -v name="$test" '
                $0 ~ "^[0-9]+/[0-9]+ Test: " && substr($0, index($0, "Test: ") + 6) == name { show = 1; next }
                show && /^<end of output>/ { exit }
                show && out { print }
                show && /^Output:/ { getline; out = 1 }
            ' "$dir/Testing/Temporary/LastTest.log" | tail -n 60 | cut -c1-200
        done
    fi
    sed -n '/tests FAILED:/,$p' "$logs/$1.log" | cut -c1-200
    echo "full log: build/logs/$1.log"
    exit 1
}

stage check "checks (layout, shellcheck, includes)" scripts/check.sh
stage play-check "players' build, every warning an error" preset_build play-check
stage tests-build "tests' build (g++, every warning an error)" preset_build tests
echo "tests (g++):"
ctest_pass tests tests build

if [ "${1:-}" != quick ]; then
    stage sanitized-build "sanitized build (clang, ASan and UBSan, key fuzzer)" preset_build sanitized
    echo "tests under AddressSanitizer and UndefinedBehaviorSanitizer, key fuzzer:"
    ctest_pass sanitized sanitized build-sanitized
fi

home_files >"$logs/home-after.txt"
left=$(LC_ALL=C comm -13 "$logs/home-before.txt" "$logs/home-after.txt")
if [ -n "$left" ]; then
    echo "FAILED: the suite left files in the game's journal folder outside its own HOME:"
    printf '%s\n' "$left" | head -n 20
    exit 1
fi
echo "the game's journal folders in HOME ($(journal_folders | tr '\n' ' ')) left as they were"
