#!/bin/sh
# The exported PGN read by a PGN reader of its own, Debian's pgn-extract, for
# every game of tests/games/ and a few hundred generated ones:
# - the reader takes it without an error;
# - the positions it reaches after each move are the game's own after the
#   same move (chess_game_fens reads them off the game's state), so it has
#   read every move up to the first that standard chess forbids;
# - that move, written as a move after them, is one the reader refuses;
# - where the game made no such move, it read them all and its last position
#   is --fen's.
# Also chessboard --pgn writes what the replay tool's --pgn does.
#   pgn_reader_test.sh SOURCE_DIR REPLAY GAME_FENS MAKE_KEY_SCRIPTS [CHESSBOARD]
# Exit status 77 (skipped) where pgn-extract is not installed.
set -u
source_dir=$1 replay=$2 game_fens=$3 make_scripts=$4 chessboard=${5:-}
reader=$(command -v pgn-extract || echo /usr/games/pgn-extract)
[ -x "$reader" ] || { echo "SKIPPED: pgn-extract is not installed (Debian package pgn-extract)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_scripts" "$work/generated" 150 >/dev/null || { echo "FAIL: $make_scripts"; exit 1; }

failed=0 games=0 forbidden=0 moves=0
fail() {
    echo "FAIL: $script: $*"
    failed=$((failed + 1))
}

# The FENs of the comments pgn-extract puts after each move, en passant
# squares left out as the export leaves them out (the game has none).
reader_fens() {  # PGN
    "$reader" -s --notags --fencomments -w 100000 "$1" 2>"$work/reader.err" |
        tr '{' '\n' | tr '}' '\n' | sed 's/^ *//; s/ *$//' |
        grep -E '^[pnbrqkPNBRQK1-8/]{15,} [wb] [KQkq-]+ [a-h1-8-]+ [0-9]+ [0-9]+$' |
        awk '{ $4 = "-"; print }'
}

# What pgn-extract said besides its warning that a game with a mate has the
# Result "*" (the game goes on after a mate; a reader may say so).
reader_errors() {
    awk '/^Warning: Result of \* is inconsistent with (checkmate|stalemate)/ { skip = 2; next }
         skip > 0 { skip--; next }
         { print }' "$work/reader.err"
}

start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
for script in "$source_dir"/tests/games/*.keys "$work"/generated/*.keys; do
    games=$((games + 1))
    pgn="$work/game.pgn"
    if ! "$replay" --keys-file "$script" --pgn "$pgn" --fen "$work/game.fen" 2>"$work/replay.err"; then
        fail "the replay tool failed: $(cat "$work/replay.err")"
        continue
    fi
    "$game_fens" "$script" >"$work/game.fens" || { fail "chess_game_fens failed"; continue; }
    reader_fens "$pgn" >"$work/reader.fens"
    errors=$(reader_errors)
    [ -z "$errors" ] || { fail "pgn-extract said: $errors"; continue; }
    long=$(awk 'length > 79' "$pgn")
    [ -z "$long" ] || fail "a line longer than 79 characters: $long"
    read_moves=$(wc -l <"$work/reader.fens")
    played=$(wc -l <"$work/game.fens")
    moves=$((moves + read_moves))
    if [ "$read_moves" -gt "$played" ] ||
        ! head -n "$read_moves" "$work/game.fens" | cmp -s - "$work/reader.fens"; then
        fail "the reader's positions are not the game's: $(head -n "$read_moves" "$work/game.fens" |
            diff - "$work/reader.fens" | head -4)"
        continue
    fi
    text=$(tr '\n' ' ' <"$pgn")
    if case $text in *"{Standard chess forbids"*) true ;; *) false ;; esac then
        forbidden=$((forbidden + 1))
        [ "$read_moves" -lt "$played" ] || fail "a move is called forbidden, yet all $played were read"
        # The move named, put after the moves read: the reader must refuse it.
        head=${text%%"{Standard chess forbids"*}
        named=$(printf '%s\n' "$text" |
            sed -n "s/.*{Standard chess forbids the next move, [A-Za-z]*'s \([0-9.]* [^:]*\):.*/\1/p")
        printf '%s %s *\n' "$head" "$named" >"$work/tried.pgn"
        "$reader" -s --notags "$work/tried.pgn" >/dev/null 2>"$work/reader.err"
        grep -qE "Failed to (make|rewrite) move" "$work/reader.err" ||
            fail "the reader takes the forbidden move $named: $(reader_errors | head -3)"
    else
        [ "$read_moves" -eq "$played" ] || fail "$read_moves of $played moves read"
        last=$(tail -n 1 "$work/reader.fens")
        [ "$read_moves" -gt 0 ] || last=$start_fen
        [ "$last" = "$(cat "$work/game.fen")" ] ||
            fail "the reader ends on $last, --fen on $(cat "$work/game.fen")"
    fi
done

# chessboard --pgn GAME: the same bytes as the replay tool's --pgn.
if [ -n "$chessboard" ] && [ -x "$chessboard" ]; then
    echo "chessboard --pgn on the games of tests/games/"
    for script in "$source_dir"/tests/games/*.keys; do
        "$replay" --keys-file "$script" --pgn "$work/replay.pgn"
        if ! "$chessboard" --pgn "$script" >"$work/chessboard.pgn" 2>"$work/chessboard.err" ||
            ! cmp -s "$work/replay.pgn" "$work/chessboard.pgn"; then
            fail "chessboard --pgn differs from chessboard-replay --pgn: $(cat "$work/chessboard.err")"
        fi
    done
fi

echo "$games games, $moves moves read, $forbidden with a move standard chess forbids"
if [ "$forbidden" -eq 0 ] || [ "$forbidden" -eq "$games" ]; then
    echo "FAIL: the games should include both kinds"
    failed=$((failed + 1))
fi
[ "$failed" -eq 0 ] || { echo "$failed failures"; exit 1; }
echo "ok"
