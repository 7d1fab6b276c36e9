#!/bin/bash
# End to end, the display going away under the game: the real chessboard
# under Xvfb, a few keys typed, then the X server killed. The game must end
# with status 1 and its own one line, the journal synced and holding its
# lines alone (no room kept ahead), and the next start on a new display must
# resume it: the window shows what chessboard-replay draws for those keys.
#
# Usage: display_lost_e2e.sh CHESSBOARD CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where Xvfb is not installed.
set -euo pipefail

chessboard=$1
replay=$2

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/x_session.sh"
x_session_require_tools
x_session_work display-lost-e2e
x_session_start 1920x1080
journal="$XDG_STATE_HOME/chessboard"
line="chessboard: the display went away; the game is kept in the journal"

start_game --new
# A piece picked up and put down, then the cursor on: a put-down syncs the
# journal, the keys after it are only written.
type_keys Down Down Down Space Up Up Space Right
expect_replay_picture before "$typed" 1280x700+0+0

kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
wait_game_end "the game went on without its display"
[ "$game_status" = 1 ] || fail "status $game_status, not 1, when the display went away: $(cat "$work/game.log")"
[ "$(cat "$work/game.log")" = "$line" ] ||
    fail "the game said, when the display went away: $(cat "$work/game.log")"
echo "ok: status 1 and one line: $line"

keys=$(grep -v '^#' "$journal/game.keys" | tr '\n' ' ' | sed 's/ *$//')
[ "$keys" = "${typed# }" ] || fail "the journal holds \"$keys\", not the keys typed:$typed"
[ "$(tail -c1 "$journal/game.keys" | od -An -c | tr -d ' ')" = '\n' ] ||
    fail "the journal does not end in its last line (room kept ahead?): $(tail -c 20 "$journal/game.keys" | od -c)"
echo "ok: the journal holds the keys typed, and its lines alone"

# Another display, and the game goes on where it was.
kill "$panel_pid" 2>/dev/null || true
wait "$panel_pid" 2>/dev/null || true
panel_pid=""
x_session_start 1920x1080
start_game
expect_replay_picture resumed "$typed" 1280x700+0+0
type_keys Left
expect_replay_picture resumed-and-on "$typed" 1280x700+0+0
echo "PASS"
