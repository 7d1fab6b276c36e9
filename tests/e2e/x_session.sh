# shellcheck shell=bash
# Sourced by the window's end-to-end tests (bash): the tools they need, a
# work folder kept when a check fails and `fail` (work_folder.sh), one Xvfb
# of their own, and the
# ending of what they started (the game in $game_pid, a window manager in
# $wm_pid, the panel, the Xvfb) when the test ends, however it ends. The game
# is ended with $game_kill_signal (TERM unless the test sets it).

# Skips (77) without Xvfb; fails without the tools that read the window.
x_session_require_tools() {
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "SKIPPED: Xvfb is not installed (apt-get install xvfb xdotool x11-apps imagemagick)"
        exit 77
    fi
    local tool
    for tool in xdotool xwd convert compare; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "FAIL: Xvfb is here but $tool is not (apt-get install xdotool x11-apps imagemagick)"
            exit 1
        }
    done
}

xvfb_pid=""
wm_pid=""
panel_pid=""
game_pid=""
# shellcheck source=tests/e2e/work_folder.sh
. "$(dirname "${BASH_SOURCE[0]}")/work_folder.sh"
x_session_cleanup() {
    if [ -n "$game_pid" ]; then kill "-${game_kill_signal:-TERM}" "$game_pid" 2>/dev/null || true; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [ -n "$panel_pid" ]; then kill "$panel_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    work_folder_end
}
trap x_session_cleanup EXIT

# Makes the work folder $work, named after NAME, with the test's own HOME.
x_session_work() {  # NAME
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    x_session_home
}

# Starts an Xvfb of SIZE (WxH) on a display number of its own choosing and
# points DISPLAY at it; the game's key journal goes into $work/state, never
# into the user's own.
x_session_start() {  # SIZE
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    export XDG_STATE_HOME="$work/state"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    # A panel 40 rows high at the bottom, as most desktops have: the window
    # opens at the largest whole multiple of the picture that fits the rest
    # (1280x700 on 1920x1080). A window manager sets the area itself. The
    # tests' build names the helper; without it the whole screen is usable.
    if [ -z "${CHESS_X11_PANEL:-}" ]; then
        echo "note: no panel (CHESS_X11_PANEL names no chess_x11_panel): the whole screen is usable"
        return 0
    fi
    "$CHESS_X11_PANEL" 40 >"$work/panel" 2>&1 &
    panel_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/panel" ] && break
        sleep 0.05
    done
    [ "$(cat "$work/panel")" = ready ] || fail "the panel helper did not start: $(cat "$work/panel")"
}

# A HOME and XDG folders of the test's own, for what writes its settings and
# caches there (openbox, the game's journal), so the user's stay untouched.
x_session_home() {
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p "$HOME"
}

# Starts the game ($chessboard) with ARGUMENTs, waits for its window and
# focuses it ($window).
window=""
# shellcheck disable=SC2154  # $chessboard is the test's own
start_game() {  # [ARGUMENT...]
    "$chessboard" "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --all --sync --pid "$game_pid" --name '^Chess Program' | head -n1) ||
        fail "no window titled \"Chess Program\" appeared: $(cat "$work/game.log")"
    xdotool windowfocus --sync "$window"
}

# Waits up to 10 s for the game to end, and fails with GOES_ON if it does
# not; the status it ended with is then in $game_status.
# shellcheck disable=SC2034  # $game_status is the tests' to read
wait_game_end() {  # GOES_ON
    local _
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1"
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=""
}

# The keys of move N of tests/games/to_promotion.keys (a move a line): the
# game that ends in White's promotion wait.
to_promotion_move() {  # N
    grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../games/to_promotion.keys" | sed -n "${1}p" | sed 's/ *#.*//'
}

# The same game's moves as $white1..$white5 and $black1..$black4: White's
# pawn of column 1 walks up, captures on row 2 and then the Rook on row 1,
# while Black's pawn of column 8 walks down.
# shellcheck disable=SC2034  # for the tests that source this
promotion_moves() {
    white1=$(to_promotion_move 1) black1=$(to_promotion_move 2)
    white2=$(to_promotion_move 3) black2=$(to_promotion_move 4)
    white3=$(to_promotion_move 5) black3=$(to_promotion_move 6)
    white4=$(to_promotion_move 7) black4=$(to_promotion_move 8)
    white5=$(to_promotion_move 9)
}

# The replay's tokens as X keys: Up and Down from the keypad (Num Lock is
# off), the other arrows from the main block.
xkey() {
    case "$1" in
        Up) echo KP_Up ;;
        Down) echo KP_Down ;;
        Space) echo space ;;
        Esc) echo Escape ;;
        *) echo "$1" ;;
    esac
}

# Types the tokens into the focused window and adds them to $typed.
typed=""
type_keys() {
    local token
    for token in "$@"; do
        xdotool key --delay 20 "$(xkey "$token")"
        typed="$typed $token"
    done
}

# Waits until the window ($window) shows, in its rectangle GEOMETRY scaled
# back to 640x350, what chessboard-replay ($replay) shows after KEYS, or
# gives up after ten seconds.
# shellcheck disable=SC2154  # $replay and $window are the test's own
expect_replay_picture() {  # NAME KEYS GEOMETRY
    local name=$1 keys=$2 geometry=$3 differing=""
    "$replay" --keys "$keys" --screen "$work/$name.want.png" || fail "chessboard-replay failed on:$keys"
    for _ in $(seq 100); do
        if xwd -silent -id "$window" -out "$work/window.xwd" &&
            convert "xwd:$work/window.xwd" -crop "$geometry" +repage -sample '640x350!' \
                "$work/$name.got.png" 2>/dev/null; then
            differing=$(compare -metric AE "$work/$name.got.png" "$work/$name.want.png" null: 2>&1 || true)
            [ "$differing" = 0 ] && { echo "ok: $name"; return 0; }
        fi
        sleep 0.1
    done
    fail "$name: $differing pixels differ from the replay after:$keys"
}
