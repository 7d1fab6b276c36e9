#!/bin/bash
# End to end: chessboard --speak under Xvfb, with a small recording speech
# service (tests/e2e/speech_server.py) in place of speech-dispatcher. Every
# text the window says must be the replay tool's --speech line for the same
# keys typed by xdotool (its non-empty lines, in order); a game resumed
# from its journal says so first; with no speech service the window says so
# once on standard error and plays on silent; a service that stops answering
# (at its first words, or from the start) never holds the game: it is
# dropped, said once, and Esc Esc and SIGTERM end the game as ever.
#
# Usage: speech_e2e.sh CHESSBOARD CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2
here=$(dirname "$0")

# shellcheck source=tests/e2e/x_session.sh
. "$here/x_session.sh"
x_session_require_tools
command -v python3 >/dev/null 2>&1 || fail "python3 is needed for the recording speech service"
x_session_work chessboard-speech-e2e
x_session_start 1920x1080

server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    x_session_cleanup
}
trap stop_server EXIT

python3 "$here/speech_server.py" "$work/speechd.sock" "$work/spoken.txt" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
    [ -S "$work/speechd.sock" ] && break
    sleep 0.05
done
[ -S "$work/speechd.sock" ] || fail "the recording speech service did not start: $(cat "$work/server.log")"
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"

# Waits until the service has recorded COUNT texts, or gives up after ten
# seconds.
wait_for_texts() {  # COUNT
    for _ in $(seq 200); do
        [ "$(wc -l <"$work/spoken.txt")" -ge "$1" ] && return 0
        sleep 0.05
    done
    fail "the service recorded $(wc -l <"$work/spoken.txt") texts, not $1: $(cat "$work/spoken.txt")"
}

wait_for_exit() {
    wait_game_end "the game did not end after Esc Esc"
    [ "$game_status" = 0 ] || fail "the game ended with status $game_status: $(cat "$work/game.log")"
}

# 1. A whole game typed: the scripted midgame, the position, the exit
#    question both ways, and leaving.
: >"$work/spoken.txt"
read -r -a tokens <<<"$(sed 's/#.*//' "$here/../games/midgame.keys" | tr '\n' ' ')"
tokens+=(F3 F1 Left Space Esc Esc x Esc Esc)
start_game --new --speak
type_keys "${tokens[@]}"
wait_for_exit
"$replay" --keys "$typed" --speech "$work/want.txt" || fail "chessboard-replay failed on:$typed"
grep -v '^$' "$work/want.txt" >"$work/want-said.txt" || true
diff -u "$work/want-said.txt" "$work/spoken.txt" >"$work/said.diff" ||
    fail "the window said other texts than the replay: $(cat "$work/said.diff")"
[ -s "$work/game.log" ] && fail "the game wrote on standard error: $(cat "$work/game.log")"
echo "ok: $(wc -l <"$work/spoken.txt") texts, as the replay says them"

# 2. A game closed in the middle comes back: its journal's keys are not
#    spoken, only "game resumed, " and its wait.
: >"$work/spoken.txt"
typed=""
start_game --new --speak
type_keys Down Down Down Space Up Up Space
wait_for_texts 8
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
: >"$work/spoken.txt"
start_game --speak
wait_for_texts 1
type_keys Esc Esc
wait_for_exit
printf '%s\n' "game resumed, black to move, cursor d4 white pawn" \
    "leave the game? Esc to leave, any other key to stay" "game over" >"$work/want-resumed.txt"
diff -u "$work/want-resumed.txt" "$work/spoken.txt" >"$work/resumed.diff" ||
    fail "the resumed game said: $(cat "$work/resumed.diff")"
echo "ok: a resumed game says so, then its wait"

# 2b. Long words (the whole position) stop at the next key of any kind, a
#     lone Ctrl too: the service is told to cancel, and nothing more is said.
: >"$work/spoken.txt"
typed=""
start_game --new --speak
wait_for_texts 1
type_keys F3
wait_for_texts 2
xdotool key --delay 20 Control_L
for _ in $(seq 100); do
    tail -n 1 "$work/spoken.txt.log" | grep -q '^CANCEL' && break
    sleep 0.05
done
tail -n 1 "$work/spoken.txt.log" | grep -q '^CANCEL' ||
    fail "a lone Ctrl did not stop the words: $(tail -n 3 "$work/spoken.txt.log")"
[ "$(wc -l <"$work/spoken.txt")" = 2 ] || fail "a lone Ctrl said something: $(cat "$work/spoken.txt")"
type_keys Esc Esc
wait_for_exit
echo "ok: a lone Ctrl stops the words"

# 3. The service goes away in the middle of a game: one line on standard
#    error, and the game plays on to its end.
: >"$work/spoken.txt"
typed=""
start_game --new --speak
type_keys Down Down
wait_for_texts 3
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
type_keys Down Space Up Up Space
expect_replay_picture service-gone "$typed" 1280x700+0+0
type_keys Esc Esc
wait_for_exit
if [ "$(wc -l <"$work/game.log")" != 1 ] || ! grep -q "stopped answering" "$work/game.log"; then
    fail "after the speech service went away the game said: $(cat "$work/game.log")"
fi
echo "ok: the service gone: $(cat "$work/game.log")"

# 4. No speech service: one line on standard error, and the game plays on.
export SPEECHD_ADDRESS="unix_socket:$work/nobody.sock"
typed=""
start_game --new --speak
type_keys Down Down Down Space Up Up Space
expect_replay_picture silent "$typed" 1280x700+0+0
if [ "$(wc -l <"$work/game.log")" != 1 ] || ! grep -q "no speech service" "$work/game.log"; then
    fail "without a speech service the game said: $(cat "$work/game.log")"
fi
echo "ok: no speech service: $(cat "$work/game.log")"

# 5. A service that stops answering, at the game's first words or from the
#    opening on (it reads and never replies). Every key plays as typed; a key
#    after the service's time (a second for an answer, five to open) finds
#    it dropped, said once on standard error; Esc Esc in one game, SIGTERM
#    in the other, end it with status 0.
type_keys Esc Esc
wait_for_exit
for mode in mute-at-words never; do
    python3 "$here/speech_server.py" "$work/$mode.sock" "$work/$mode.txt" "$mode" 2>"$work/$mode.log" &
    server_pid=$!
    for _ in $(seq 100); do
        [ -S "$work/$mode.sock" ] && break
        sleep 0.05
    done
    [ -S "$work/$mode.sock" ] || fail "the $mode speech service did not start: $(cat "$work/$mode.log")"
    export SPEECHD_ADDRESS="unix_socket:$work/$mode.sock"
    typed=""
    start_game --new --speak
    type_keys Down Down Down Space Up Up Space
    expect_replay_picture "$mode" "$typed" 1280x700+0+0
    sleep 6
    type_keys Down Right
    expect_replay_picture "$mode-dropped" "$typed" 1280x700+0+0
    if [ "$mode" = never ]; then
        kill -TERM "$game_pid"
        wait_game_end "SIGTERM did not end the game with a $mode speech service"
        [ "$game_status" = 0 ] || fail "SIGTERM ended the game with status $game_status"
    else
        type_keys Esc Esc
        wait_game_end "Esc Esc did not end the game with a $mode speech service"
        [ "$game_status" = 0 ] || fail "Esc Esc ended the game with status $game_status"
    fi
    if [ "$(wc -l <"$work/game.log")" != 1 ] || ! grep -q "stopped answering" "$work/game.log"; then
        fail "with a $mode speech service the game said: $(cat "$work/game.log")"
    fi
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    echo "ok: a $mode service: $(cat "$work/game.log")"
done
