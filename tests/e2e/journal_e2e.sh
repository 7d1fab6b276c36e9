#!/bin/bash
# End to end, the key journal: the real chessboard under Xvfb, keys typed with
# xdotool, the window ended in every way (SIGKILL at random moments in each
# wait of the game, the close button, SIGTERM) and started again: each time
# the window must show, pixel for pixel, what chessboard-replay draws for
# every key typed so far. Then Esc Esc, last.keys and the kept games, --new,
# --keys-file, a second program, a bad journal, a keep cut short and a folder
# that cannot be written.
#
# Usage: journal_e2e.sh CHESSBOARD CHESSBOARD_REPLAY [X11_CLOSE] [SEED]
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2
x11_close=${3:-}
seed=${4:-$(date +%s)}
RANDOM=$seed
echo "seed $seed (give it as the fourth argument to run the same moments again)"

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_require_tools
# A game still running when the test ends is killed, as the test kills it.
game_kill_signal=KILL
x_session_work journal-e2e
x_session_start 1920x1080
journal="$XDG_STATE_HOME/chessboard"

# The window against the replay after KEYS (by default every key typed so
# far).
expect_picture() {  # NAME [KEYS]
    expect_replay_picture "$1" "${2-$typed}" 1280x700+0+0
}

expect_phase() {  # PHASE
    "$replay" --keys "$typed" --state "$work/state.json"
    grep -q "\"Phase\": *\"$1\"" "$work/state.json" || fail "the keys do not reach the $1 phase:$typed"
}

# The journal's keys, as one line of tokens.
journal_keys() {  # FILE
    grep -v '^#' "$1" | tr '\n' ' ' | sed 's/^ *//; s/ *$//'
}

expect_journal() {  # what ended the program
    [ "$(journal_keys "$journal/game.keys")" = "${typed# }" ] ||
        fail "after $1 the journal holds \"$(journal_keys "$journal/game.keys")\", not the keys typed:$typed"
}

wait_end() {  # WHAT [STATUS]
    wait_game_end "$1 did not end the program"
    [ "$game_status" = "${2:-0}" ] || fail "$1 ended the program with status $game_status"
}

kill_game() {  # SIGNAL
    kill "-$1" "$game_pid"
    wait_end "SIG$1" "$([ "$1" = KILL ] && echo 137 || echo 0)"
}

# A random stretch of a run of keys: the first 1..all of them.
some_of() {  # TOKEN...
    local count=$((RANDOM % $# + 1))
    echo "${@:1:count}"
}

promotion_moves

# 1. SIGKILL at random moments in each wait, the game started again each time.
start_game
expect_picture start
[ -f "$journal/game.keys" ] || fail "no journal in $journal"
head -n1 "$journal/game.keys" | grep -q '^# chessboard ' || fail "the journal's first line names no program"

# Browsing: some of the arrow keys and F2 of the first move.
# shellcheck disable=SC2046
type_keys F2 $(some_of Down Down Down Left Left Left)
expect_picture browsing
kill_game KILL
expect_journal "SIGKILL while browsing"
start_game
expect_picture browsing-resumed

# A piece in hand: a new game up to White's second pick-up, then on.
kill_game KILL
typed=""
start_game --new
# shellcheck disable=SC2086
type_keys F2 $white1 $black1 Down Down Left Left Left Left Left Left Left Space
expect_phase main
expect_picture piece-in-hand
kill_game KILL
expect_journal "SIGKILL with a piece in hand"
start_game
expect_picture piece-in-hand-resumed
# The game goes on, journalled from where it resumed.
type_keys Up Space
# shellcheck disable=SC2086
type_keys $black2 $white3 $black3 $white4 $black4 $white5
expect_phase promotion
expect_picture promotion-wait
kill_game KILL
expect_journal "SIGKILL in the promotion wait"
start_game
expect_picture promotion-wait-resumed
type_keys q Up   # neither chooses: the wait goes on
kill_game KILL
start_game
expect_phase promotion
expect_picture promotion-wait-still
type_keys Q F1
expect_phase main
expect_picture promoted
type_keys Esc
expect_phase exit-question
expect_picture exit-question
kill_game KILL
expect_journal "SIGKILL at the exit question"
start_game
expect_picture exit-question-resumed
type_keys Up   # "no": the question goes
expect_picture exit-question-answered

# 2. Killed in the middle of typing: whatever the game read is in the journal,
#    in order, and comes back.
# shellcheck disable=SC2046
type_keys $(some_of Left Left Right Right Down Up F2 F2 Space Space Left Right)
sleep "0.0$((RANDOM % 10))"
kill_game KILL
read_keys=$(journal_keys "$journal/game.keys")
case "${typed# } " in
    "$read_keys "*) ;;
    *) fail "the journal \"$read_keys\" is not the start of the keys typed:$typed" ;;
esac
typed=" $read_keys"
start_game
expect_picture killed-while-typing

# 3. The close button and SIGTERM: the game comes back too.
type_keys Left Left
if [ -n "$x11_close" ]; then
    expect_picture before-close
    "$x11_close" "$window"
    wait_end "the close button"
    expect_journal "the close button"
    start_game
    expect_picture close-button-resumed
else
    echo "note: built without the X11 headers, the close button is not tried"
fi
type_keys F1
# F12 twice: the window's look, and back; the game never sees it.
xdotool key --delay 100 F12 F12
expect_picture before-sigterm
kill_game TERM
expect_journal "SIGTERM (after F12, which is not the game's)"
start_game
expect_picture sigterm-resumed

# A click is journalled as the keys it turned into (the window is at 2x).
xdotool mousemove --window "$window" 300 540 click 1
typed="$typed Click:150,270"
expect_picture clicked
kill_game KILL
grep -q Click "$journal/game.keys" && fail "a press token in the journal"
start_game
expect_picture clicked-resumed
typed=" $(journal_keys "$journal/game.keys")"
expect_picture clicked-journal

# 4. A second chessboard leaves the first one's journal alone.
"$chessboard" >"$work/second.log" 2>&1 &
second_pid=$!
timeout 10 xdotool search --all --sync --pid "$second_pid" --name '^Chess Program' >/dev/null ||
    fail "the second chessboard opened no window: $(cat "$work/second.log")"
{ [ "$(wc -l <"$work/second.log")" = 1 ] && grep -q "another chessboard is using the journal" "$work/second.log"; } ||
    fail "the second chessboard did not say it is not journalled: $(cat "$work/second.log")"
kill -TERM "$second_pid"
wait "$second_pid" || fail "the second chessboard ended with status $?"
expect_journal "a second chessboard"
echo "ok: a second chessboard plays without the journal"

# 5. Esc Esc: the game is the last game, and the next start is a new one.
xdotool windowfocus --sync "$window"
type_keys Esc Esc
wait_end "Esc Esc"
[ ! -e "$journal/game.keys" ] || fail "game.keys is still there after Esc Esc"
ended=$(journal_keys "$journal/last.keys")
[ "$ended" = "${typed# }" ] || fail "last.keys holds \"$ended\", not:$typed"
"$replay" --keys-file "$journal/last.keys" --state "$work/last.json" --screen "$work/last.png"
grep -q '"Phase": *"exited"' "$work/last.json" || fail "last.keys does not replay to the ended game"
"$replay" --keys "$typed" --screen "$work/typed.png"
cmp -s "$work/last.png" "$work/typed.png" || fail "last.keys replays to another picture"
echo "ok: last.keys replays to the game that ended"
start_game
typed=""
expect_picture new-game-after-esc-esc ""

# The newest of the kept games.
newest_kept() {  # by the time in the name
    find "$journal/games" -name '[0-9]*T[0-9]*Z-[0-9][0-9][0-9].keys' | sort | tail -n1
}
cmp -s "$(newest_kept)" "$journal/last.keys" || fail "the game that ended is not the newest kept"

# 6. --new: the unfinished game goes among the kept games; last.keys stays
#    the game that ended.
type_keys Down Down
expect_picture before-new
kill_game KILL
start_game --new
expect_picture new-game ""
[ "$(journal_keys "$(newest_kept)")" = "Down Down" ] || fail "--new did not keep the game before"
[ "$(journal_keys "$journal/last.keys")" = "$ended" ] || fail "--new replaced last.keys"
echo "ok: --new keeps the unfinished game among the kept games"

# 7. --keys-file plays a script, then goes on live, journalled; the
#    unfinished game goes among the kept games first.
type_keys Up Left
kill_game KILL
printf '# a position\nF2 Down Down Down\nSpace Up\n' >"$work/position.keys"
start_game --keys-file "$work/position.keys"
typed=" F2 Down Down Down Space Up"
expect_picture keys-file
[ "$(journal_keys "$(newest_kept)")" = "Up Left" ] || fail "--keys-file did not keep the game before"
type_keys Up Space
expect_picture keys-file-then-live
kill_game KILL
expect_journal "--keys-file"
start_game
expect_picture keys-file-resumed

# 8. A journal bad from a line on resumes up to there, the rest kept as
#    game.keys.bad; a cut last token is dropped.
kill_game KILL
printf '# chessboard\nDown\nLeft\nRi' >"$journal/game.keys"
start_game
expect_picture cut-token "Down Left"
kill_game KILL
[ "$(journal_keys "$journal/game.keys")" = "Down Left" ] || fail "the cut token is still in the journal"
printf '# chessboard\nDown\nCastle\nUp\n' >"$journal/game.keys"
start_game
expect_picture bad-journal "Down"
grep -q "game.keys: unknown key token \"Castle\" (token 2, line 3, column 1); from line 3 on it is kept as .*game.keys.bad, and the game resumes up to there" \
    "$work/game.log" || fail "the bad journal was not named: $(cat "$work/game.log")"
[ "$(cat "$journal/game.keys.bad")" = "$(printf 'Castle\nUp')" ] ||
    fail "the bad end of the journal was not kept as it was"
[ "$(journal_keys "$journal/game.keys")" = "Down" ] || fail "the journal does not go on from its good lines"
echo "ok: a journal's bad end is kept aside, its good lines resumed"

# 9. games/ holds the user's files too, which a keep never touches; a keep
#    cut short between its move and the journal's removal (both left, the
#    journal ending with the keep's mark) is finished once, and a new game
#    starts.
kill_game KILL
printf '# mine\nUp\n' >"$journal/games/opening.keys"
printf '# mine\nUp\n' >"$journal/games/2001-01-01T000000Z-001.keys"
cut_short=2001-02-03T040506Z-001.keys
printf '# chessboard\nDown\nEsc\nEsc\n# kept as %s, ended by Esc Esc at 2001-02-03 04:05:06 UTC\n' \
    "$cut_short" >"$journal/game.keys"
ln "$journal/game.keys" "$journal/games/$cut_short"
start_game
typed=""
expect_picture keep-finished ""
[ "$(journal_keys "$journal/game.keys")" = "" ] || fail "the game kept was resumed"
[ "$(grep -l "^# kept as $cut_short" "$journal"/games/* | wc -l)" = 1 ] || fail "the game was kept twice"
cmp -s "$journal/last.keys" "$journal/games/$cut_short" || fail "the game that ended is not the last game"
type_keys Esc Esc
wait_end "Esc Esc"
for mine in opening.keys 2001-01-01T000000Z-001.keys; do
    [ "$(cat "$journal/games/$mine")" = "$(printf '# mine\nUp')" ] || fail "games/$mine was touched"
done
tail -n1 "$(newest_kept)" | grep -q '^# kept as .*, ended by Esc Esc at ' || fail "the kept game has no mark"
echo "ok: a keep cut short is finished once, and the user's files in games/ stay"
start_game

# 10. A journal folder that cannot be written: the game plays on, said once.
kill_game KILL
echo "not a folder" >"$work/file"
XDG_STATE_HOME="$work/file" start_game
typed=""
type_keys Down
expect_picture no-journal
[ "$(grep -c "not journalled" "$work/game.log")" = 1 ] ||
    fail "an unwritable journal folder was not said once: $(cat "$work/game.log")"
kill_game TERM
echo "PASS"
