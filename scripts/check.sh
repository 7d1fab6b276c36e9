#!/bin/sh
# Checks that need no build, run by test.sh before it builds anything: the
# C++ and C sources laid out as .clang-format says, every shell script
# through shellcheck, and the include check of the layers. Installs
# clang-format and shellcheck when they are missing.
#   scripts/check.sh
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh check

# Every file of the project, one a line: what git tracks or would track,
# else everything outside the build folders.
all_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . -path './build*' -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||'
    fi | while IFS= read -r file; do
        [ -f "$file" ] && printf '%s\n' "$file"
    done | sort -u
}

files=$(all_files)
sources=$(printf '%s\n' "$files" | grep -E '\.(c|cc|cpp|h|hpp)$' || true)
shells=$(printf '%s\n' "$files" | while IFS= read -r file; do
    case $file in
    *.sh) printf '%s\n' "$file" ;;
    *.*) ;;
    *) head -n 1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)' && printf '%s\n' "$file" ;;
    esac
done || true)

# Names in this project have no white space: split the lists on new lines.
IFS='
'
status=0

echo "== layout (clang-format) =="
# shellcheck disable=SC2086
if ! clang-format --dry-run -Werror $sources; then
    echo "check: run clang-format -i on the files above" >&2
    status=1
fi

echo "== shell scripts (shellcheck) =="
# shellcheck disable=SC2086
shellcheck $shells || status=1

echo "== includes =="
scripts/check-includes.sh || status=1

exit "$status"
