#!/bin/bash
# End to end, the window at the journal's edges: started with standard
# error (or all of 0, 1 and 2) closed, refused --keys-file inputs that leave
# the journal untouched, a 100 MB --keys-file in the memory of the replay
# tool and resumed at the next start, and SIGTERM obeyed during a resume of
# five million keys, the journal left as it was.
#
# Usage: edges_e2e.sh CHESSBOARD CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_require_tools
x_session_work edges-e2e
x_session_start 1280x800
journal="$XDG_STATE_HOME/chessboard"

# Waits up to SECONDS for a window of PID titled "Chess Program".
window_within() {  # PID SECONDS
    timeout "$2" xdotool search --all --sync --pid "$1" --name '^Chess Program' >/dev/null
}

# Sends SIGTERM to $game_pid and waits for it to end with status 0; a
# watchdog kills it after SECONDS.
term_within() {  # WHAT SECONDS
    local status=0 watchdog
    kill -TERM "$game_pid"
    (
        sleep "$2"
        kill -KILL "$game_pid" 2>/dev/null
    ) &
    watchdog=$!
    wait "$game_pid" || status=$?
    kill "$watchdog" 2>/dev/null || true
    game_pid=""
    [ "$status" != 137 ] || fail "$1: SIGTERM not obeyed within $2 s"
    [ "$status" = 0 ] || fail "$1: ended with status $status after SIGTERM"
    echo "ok: $1"
}

# 1. Closed standard descriptors: the window comes, SIGTERM ends it.
"$chessboard" --new 2>&- &
game_pid=$!
window_within "$game_pid" 2 || fail "no window within 2 s with standard error closed"
term_within "standard error closed" 2
"$chessboard" --new <&- >&- 2>&- &
game_pid=$!
window_within "$game_pid" 2 || fail "no window within 2 s with 0, 1 and 2 closed"
term_within "0, 1 and 2 closed" 2
[ ! -s "$journal/lock" ] || fail "something was written into the lock file: $(cat "$journal/lock")"

# 2. --keys-file inputs that cannot be read: one line, status 1, and the
# journal and the last game as they were.
printf '# chessboard key journal\nDown\nDown\n' >"$journal/game.keys"
printf '# chessboard key journal\nUp\n' >"$journal/last.keys"
cp "$journal/game.keys" "$work/game.before"
cp "$journal/last.keys" "$work/last.before"
mkdir "$work/folder"
refused() {  # WHAT ARGUMENT...
    local what=$1 status=0
    shift
    "$@" 2>"$work/refused.log" || status=$?
    [ "$status" = 1 ] || fail "$what: status $status, not 1: $(cat "$work/refused.log")"
    [ "$(wc -l <"$work/refused.log")" = 1 ] || fail "$what: not one line: $(cat "$work/refused.log")"
    cmp -s "$journal/game.keys" "$work/game.before" || fail "$what: the journal changed"
    cmp -s "$journal/last.keys" "$work/last.before" || fail "$what: the last game changed"
    [ ! -e "$journal/game.keys.bad" ] || fail "$what: something was set aside"
    echo "ok: $what refused: $(cat "$work/refused.log")"
}
refused "a folder" "$chessboard" --keys-file "$work/folder"
refused "closed standard input" "$chessboard" --keys-file - <&-
refused "a file that is not there" "$chessboard" --keys-file "$work/nothing.keys"

# 2a. F12 twice gives the window's size back, also where the 4:3 look had to
# take a smaller size to fit the screen.
"$chessboard" --new 2>"$work/f12.log" &
game_pid=$!
window_within "$game_pid" 10 || fail "no window for F12: $(cat "$work/f12.log")"
f12_window=$(xdotool search --pid "$game_pid" --name '^Chess Program' | head -n 1)
f12_size() { xdotool getwindowgeometry "$f12_window" | sed -n 's/.*Geometry: //p'; }
before=$(f12_size)
xdotool key --delay 20 F12
sleep 0.5
looked=$(f12_size)
xdotool key --delay 20 F12
sleep 0.5
after=$(f12_size)
[ "$after" = "$before" ] || fail "F12 twice: $before, then $looked, then $after"
term_within "F12 twice gives the size back ($before, $looked, $before)" 3

# 2b. --keys-file of a finished game: shown left, as the tab shows it; a key
# starts a new game, and Esc Esc ends it. The unfinished game it made way
# for is kept where --games lists it, and the script's game is kept once
# however often it is played.
printf '# chessboard key journal\nUp\nUp\nUp\nUp\nSpace\n' >"$journal/game.keys"
printf 'Down Down Down Space Up Up Space Esc Esc\n' >"$work/finished.keys"
for time in first second; do
    "$chessboard" --keys-file "$work/finished.keys" 2>"$work/finished.log" &
    game_pid=$!
    timeout 10 xdotool search --all --sync --pid "$game_pid" --name 'game over: press any key' >/dev/null ||
        fail "a finished game's keys file was not shown ended the $time time: $(cat "$work/finished.log")"
    [ "$time" = second ] || term_within "a finished game's keys file played the first time" 3
done
"$chessboard" --games >"$work/games.txt"
if [ "$(grep -c '  5 keys  White to move$' "$work/games.txt")" != 1 ] ||
    [ "$(grep -c '  9 keys  .*ended$' "$work/games.txt")" != 1 ]; then
    fail "not each game kept once: $(cat "$work/games.txt")"
fi
xdotool key --delay 20 x
timeout 10 xdotool search --all --sync --pid "$game_pid" --name 'White to move' >/dev/null ||
    fail "a key did not start a new game after the finished one"
xdotool key --delay 20 Escape Escape
wait "$game_pid" || fail "Esc Esc after the finished game: status $?"
game_pid=""
echo "ok: a finished game's keys file shown ended, then a new game"

# What follows measures memory and time, which a sanitized build (many
# times slower, its memory its shadow's) cannot show: it is left to the
# plain build.
if [ "${CHESS_E2E_SANITIZED:-0}" = 1 ]; then
    echo "the 100 MB script and the long resume: left to the unsanitized build"
    echo "all edges ok"
    exit 0
fi

# 3. A 100 MB --keys-file: played in the memory the replay tool takes (and
# what the window itself takes), journalled, and resumed at the next start.
awk 'BEGIN { line = ""; for (i = 0; i < 1000; i++) line = line "Left Right "
             for (n = 0; n * 11001 < 100000000; n++) print line }' >"$work/big.keys"
/usr/bin/time -f %M -o "$work/replay.kb" "$replay" --keys-file "$work/big.keys" \
    --screen "$work/big.want.png"
printf 'Down\n' >"$work/small.keys"
peak_of() {  # NAME KEYS_FILE: the window's peak memory in KB, after its script
    /usr/bin/time -f %M -o "$work/$1.kb" "$chessboard" --keys-file "$2" 2>"$work/$1.log" &
    game_pid=$!
    local pid=""
    for _ in $(seq 200); do
        pid=$(pgrep -P "$game_pid" -x chessboard || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || fail "$1: the window did not start"
    timeout 180 xdotool search --all --sync --pid "$pid" --name '^Chess Program' >/dev/null ||
        fail "$1: no window: $(cat "$work/$1.log")"
    # Played to its end: the game waits, taking no CPU.
    local last=-1 now
    for _ in $(seq 300); do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
        [ "$now" = "$last" ] && break
        last=$now
        sleep 1
    done
    [ "$now" = "$last" ] || fail "$1: the script was not played within 300 s"
    kill -TERM "$pid"
    wait "$game_pid" || fail "$1: status $? after SIGTERM: $(cat "$work/$1.log")"
    game_pid=""
    cat "$work/$1.kb"
}
small=$(peak_of small "$work/small.keys")
big=$(peak_of big "$work/big.keys")
replay_kb=$(cat "$work/replay.kb")
echo "peak memory: replay tool $replay_kb KB; window $small KB after a one-key script," \
    "$big KB after the 100 MB one"
[ $((big - small)) -le $((2 * replay_kb)) ] ||
    fail "the 100 MB script took $((big - small)) KB more than one key, over twice the replay tool's $replay_kb KB"
"$replay" --keys-file "$journal/game.keys" --screen "$work/journal.want.png" ||
    fail "the journal of the 100 MB script does not replay"
"$chessboard" 2>"$work/resume.log" &
game_pid=$!
window_within "$game_pid" 120 || fail "the journal of the 100 MB script was not resumed: $(cat "$work/resume.log")"
grep -q "too large\|kept as" "$work/resume.log" && fail "the journal was refused: $(cat "$work/resume.log")"
term_within "the journal of a 100 MB script resumed" 5

# 4. SIGTERM during a resume of five million keys: obeyed at once, the
# journal as it was.
awk 'BEGIN { print "# chessboard key journal"; for (i = 0; i < 2500000; i++) print "Left\nRight" }' \
    >"$journal/game.keys"
cp "$journal/game.keys" "$work/long.before"
"$chessboard" 2>"$work/long.log" &
game_pid=$!
# The window comes once the journal is read, before its keys are played.
window_within "$game_pid" 30 || fail "no window for the long resume: $(cat "$work/long.log")"
sleep 0.2
kill -0 "$game_pid" || fail "the resume was over before SIGTERM: make the journal longer"
start_ns=$(date +%s%N)
term_within "SIGTERM during a long resume" 3
took_ms=$((($(date +%s%N) - start_ns) / 1000000))
echo "SIGTERM during the resume took $took_ms ms"
[ "$took_ms" -le 1000 ] || fail "SIGTERM during the resume took $took_ms ms, more than 1 s"
cmp -s "$journal/game.keys" "$work/long.before" || fail "the journal changed during the stopped resume"

# 5. Keys typed during a long resume, more than the type-ahead's 15: every
# one kept, in order, and played after it; the title says what the start
# had to say.
awk 'BEGIN { print "# chessboard key journal"; for (i = 0; i < 500000; i++) print "Left\nRight" }' \
    >"$journal/game.keys"
"$chessboard" 2>"$work/typed.log" &
game_pid=$!
window_within "$game_pid" 30 || fail "no window for the resume: $(cat "$work/typed.log")"
kill -0 "$game_pid" || fail "the game ended during the resume: $(cat "$work/typed.log")"
typed=""
# shellcheck disable=SC2046
type_keys Down Down Down Space Up Up Space $(printf 'Right Left %.0s' $(seq 9))
want=$(echo "$typed" | tr ' ' '\n' | sed '/^$/d')
for _ in $(seq 100); do
    got=$(tail -n 25 "$journal/game.keys")
    [ "$got" = "$want" ] && break
    sleep 0.1
done
[ "$got" = "$want" ] || fail "keys typed during the resume lost or out of order: $(echo "$got" | tr '\n' ' ')"
echo "ok: 25 keys typed during a resume of a million, all played after it"
term_within "after the typed keys" 3

# 6. A second window while the first plays: it says so in its title.
"$chessboard" 2>"$work/first.log" &
first_pid=$!
window_within "$first_pid" 10 || fail "no first window: $(cat "$work/first.log")"
"$chessboard" 2>"$work/second.log" &
game_pid=$!
timeout 10 xdotool search --all --sync --pid "$game_pid" --name 'another chessboard' >/dev/null ||
    fail "the second window's title does not say another one plays: $(cat "$work/second.log")"
echo "ok: the second window's title says so"
term_within "the second window" 3
game_pid=$first_pid
term_within "the first window" 3
echo "all edges ok"
