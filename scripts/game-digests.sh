#!/bin/sh
# The pictures and states of the scripted games, as SHA-256 digests: for
# every line with keys of every tests/games/*.keys, the replay tool runs the
# script up to that line, and the digest of its picture (the colour index of
# each pixel, decoded from the PNG) and of its state file are one line of
# tests/games/digests.txt.
#   scripts/game-digests.sh REPLAY PNG_INDICES          compare with digests.txt
#   scripts/game-digests.sh --write REPLAY PNG_INDICES  write digests.txt anew
# `cmake --build build --target game_digests` runs the second with the
# build's programs. A change that must not change the game leaves the file
# as it is; a change that does shows which line of which script it changed.
set -eu
write=0
if [ "${1:-}" = --write ]; then
    write=1
    shift
fi
if [ $# -ne 2 ]; then
    echo "usage: scripts/game-digests.sh [--write] REPLAY PNG_INDICES" >&2
    exit 2
fi
replay=$1 indices=$2
games="$(cd "$(dirname "$0")/.." && pwd)/tests/games"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

digest() {  # NAME LINE: the replay of $work/keys
    "$replay" --keys-file "$work/keys" --screen "$work/screen.png" --state "$work/state.json" 2>"$work/stderr" ||
        { echo "error: $1:$2: $(cat "$work/stderr")" >&2; exit 1; }
    picture=$("$indices" "$work/screen.png" | sha256sum | cut -c1-64)
    state=$(sha256sum <"$work/state.json" | cut -c1-64)
    echo "$1:$2 $picture $state"
}

# A script without a key (the starting position) is one line, line 0.
# shellcheck disable=SC2094  # the script is only read, by the loop and by head
for script in "$games"/*.keys; do
    name=$(basename "$script")
    line=0 with_keys=0
    while IFS= read -r text || [ -n "$text" ]; do
        line=$((line + 1))
        keys=${text%%#*}
        [ -n "$(echo "$keys" | tr -d ' \t\r')" ] || continue
        with_keys=$((with_keys + 1))
        head -n "$line" "$script" >"$work/keys"
        digest "$name" "$line"
    done <"$script"
    if [ "$with_keys" = 0 ]; then
        cp "$script" "$work/keys"
        digest "$name" 0
    fi
done >"$work/digests.txt"

if [ "$write" = 1 ]; then
    {
        echo "# Picture and state digests of tests/games/*.keys, each script replayed up to"
        echo "# each line with keys (NAME:LINE PICTURE STATE). Made by scripts/game-digests.sh."
        cat "$work/digests.txt"
    } >"$games/digests.txt"
    echo "wrote $(wc -l <"$work/digests.txt") digests into tests/games/digests.txt"
    exit 0
fi

grep -v '^#' "$games/digests.txt" >"$work/want.txt" || true
if cmp -s "$work/want.txt" "$work/digests.txt"; then
    echo "ok: $(wc -l <"$work/digests.txt") pictures and states as in tests/games/digests.txt"
    exit 0
fi
# One line per script line whose picture or state changed, with its keys.
diff "$work/want.txt" "$work/digests.txt" | sed -n 's/^> //p' | while read -r entry picture state; do
    want=$(grep "^$entry " "$work/want.txt" || true)
    name=${entry%:*} line=${entry##*:}
    what=""
    [ "$(echo "$want" | cut -d' ' -f2)" = "$picture" ] || what="picture"
    [ "$(echo "$want" | cut -d' ' -f3)" = "$state" ] || what="${what:+$what and }state"
    [ -n "$want" ] || what="new line"
    keys="(no key)"
    [ "$line" = 0 ] || keys=$(sed -n "${line}p" "$games/$name" | cut -c1-100)
    echo "differs: $entry ($what): $keys"
done
diff "$work/want.txt" "$work/digests.txt" | sed -n 's/^< \([^ ]*\) .*/\1/p' | while read -r entry; do
    grep -q "^$entry " "$work/digests.txt" || echo "gone: $entry"
done
echo "FAIL: the pictures or states differ from tests/games/digests.txt; if the change is meant," \
    "regenerate it: cmake --build build --target game_digests"
exit 1
