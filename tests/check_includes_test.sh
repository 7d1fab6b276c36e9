#!/bin/sh
# The include check on small trees: each case is one file with one include,
# and whether the check must pass (0) or fail (1) on it.
#   check_includes_test.sh SOURCE_DIR
set -eu
check="$1/scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS FILE INCLUDE
expect() {
    want=$1 file=$2 include=$3
    rm -rf "$work/tree"
    mkdir -p "$work/tree/$(dirname "$file")"
    printf '#include %s\n' "$include" >"$work/tree/$file"
    set +e
    "$check" "$work/tree" >"$work/out" 2>&1
    got=$?
    set -e
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $file including $include: status $got, expected $want"
        cat "$work/out"
        failures=$((failures + 1))
    elif [ "$want" -eq 1 ] && ! grep -q "^$file:1: " "$work/out"; then
        echo "FAIL: $file including $include: the fault does not name the file and line"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}

expect 1 model/castling.cpp '"display/pieces.h"'
expect 1 model/setup.h '"control/game.h"'
expect 1 model/rules.cpp '"platform/screen.h"'
expect 1 model/rules.cpp '<SDL.h>'
expect 1 display/board.cpp '"control/commands.h"'
expect 1 display/board.cpp '"platform/pointer.h"'
expect 1 control/commands.cpp '"platform/sdl/window_input.h"'
expect 1 control/commands.cpp '<SDL2/SDL.h>'
expect 1 apps/chessboard.cpp '<SDL.h>'
expect 1 replay/replay.cpp '<emscripten.h>'
expect 1 platform/screen.cpp '"model/game_state.h"'
expect 1 platform/screen.cpp '"platform/sdl/video.h"'
expect 1 platform/sdl/video.cpp '"control/main_loop.h"'
expect 1 checks/invariants.cpp '"control/game.h"'
expect 0 checks/cycle_check.h '"model/game_state.h"'
expect 0 model/castling.cpp '"model/game_state.h"'
expect 0 model/setup.cpp '"platform/keys.h"'
expect 0 display/put_down.cpp '"model/castling.h"'
expect 0 display/pieces.h '"platform/screen.h"'
expect 0 control/commands.cpp '"display/put_down.h"'
expect 0 platform/sdl/video.cpp '<SDL.h>'
expect 0 tests/sdl/window_test.cpp '<SDL.h>'
expect 0 platform/web/main.cpp '<emscripten/emscripten.h>'
expect 0 apps/chessboard.cpp '"platform/sdl/video.h"'
expect 1 apps/chessboard.cpp '<libspeechd.h>'
expect 1 control/narrator.cpp '"platform/speechd/speech_output.h"'
expect 1 platform/journal_file.cpp '"platform/speechd/speech_output.h"'
expect 0 platform/speechd/speech_output.cpp '<libspeechd.h>'
expect 0 apps/chessboard.cpp '"platform/speechd/speech_output.h"'
expect 0 platform/journal_file.h '"journal/journal_store.h"'
expect 0 platform/journal_file.cpp '"journal/kept_games.h"'
expect 1 platform/journal_file.cpp '"journal/journal_reader.h"'
# The window's app exports a game headless through the replay tool's export
# alone, and plays through control/.
expect 0 apps/chessboard.cpp '"replay/game_export.h"'
expect 1 apps/chessboard.cpp '"replay/replay_session.h"'
expect 1 apps/chessboard_web.cpp '"replay/game_export.h"'
expect 1 control/pgn.cpp '"replay/game_export.h"'

# The source tree itself keeps the layers.
if ! "$check" "$1"; then
    echo "FAIL: the source tree has includes against the layers"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
