#!/bin/sh
# Fails when an include runs against the layers:
#   platform/  <-  model/  <-  display/  <-  control/
#   platform/  <-  journal/  <-  control/, replay/, apps/
# (platform/'s byte stores carry out journal/'s store interface and kept
# games' policy, journal_store.h and kept_games.h, and know no more of it.)
# model/ is rules on the game state alone (no screen, no keyboard, no
# drawing); display/ draws from the state; control/ sequences both; nothing
# of the game's own layers knows a backend. Only platform/sdl/ (with its
# tests and its benchmark floors) includes SDL; only platform/web/ includes
# emscripten; only platform/speechd/ includes libspeechd.
#   scripts/check-includes.sh [SOURCE_DIR]
# Prints each wrong include as FILE:LINE: HEADER (the rule) and exits 1.
set -eu
cd "${1:-$(dirname "$0")/..}"

# The rule `header` breaks when `file` includes it, or nothing.
verdict() {
    file=$1 header=$2
    case $header in
    SDL*)
        case $file in
        platform/sdl/* | tests/sdl/* | bench/window/*) ;;
        *) echo "only platform/sdl/ includes SDL" ;;
        esac
        ;;
    emscripten*)
        case $file in
        platform/web/*) ;;
        *) echo "only platform/web/ includes emscripten" ;;
        esac
        ;;
    libspeechd* | speech-dispatcher/*)
        case $file in
        platform/speechd/*) ;;
        *) echo "only platform/speechd/ includes libspeechd" ;;
        esac
        ;;
    esac
    case $file in
    model/*)
        case $header in
        display/* | control/* | replay/* | apps/* | tests/* | platform/sdl/* | platform/web/* | \
            platform/screen.h | platform/pointer.h | platform/type_ahead.h)
            echo "model/ is rules on the game state alone"
            ;;
        esac
        ;;
    display/*)
        case $header in
        control/* | replay/* | apps/* | tests/* | platform/sdl/* | platform/web/* | \
            platform/pointer.h | platform/type_ahead.h)
            echo "display/ only draws from the state"
            ;;
        esac
        ;;
    checks/*)
        case $header in
        display/* | control/* | replay/* | apps/* | tests/* | platform/sdl/* | platform/web/* | \
            platform/pointer.h | platform/type_ahead.h)
            echo "checks/ reads the state and the picture alone"
            ;;
        esac
        ;;
    journal/*)
        case $header in
        model/* | display/* | control/* | replay/* | apps/* | tests/* | platform/sdl/* | platform/web/*)
            echo "journal/ is the key-script format and the journal alone"
            ;;
        esac
        ;;
    apps/chessboard_replay.cpp) ;;
    apps/*)
        case $header in
        # chessboard --pgn exports a game headless, as the replay tool runs it.
        replay/game_export.h) [ "$file" = apps/chessboard.cpp ] ||
            echo "the game's apps play through control/ and journal/, not the replay tool" ;;
        replay/*) echo "the game's apps play through control/ and journal/, not the replay tool" ;;
        esac
        ;;
    control/*)
        case $header in
        replay/* | apps/* | tests/* | platform/sdl/* | platform/web/* | platform/speechd/*)
            echo "control/ runs the game on any backend"
            ;;
        esac
        ;;
    platform/*)
        case $header in
        model/* | display/* | control/* | replay/* | apps/* | tests/*)
            echo "platform/ knows nothing of the game"
            ;;
        esac
        case $file in
        platform/sdl/* | platform/web/* | platform/speechd/*) ;;
        *)
            case $header in
            platform/sdl/* | platform/web/* | platform/speechd/*)
                echo "platform/ outside a backend knows no backend"
                ;;
            journal/journal_store.h | journal/kept_games.h) ;;
            journal/*)
                echo "platform/'s stores know only journal/'s store interface and kept games' policy"
                ;;
            esac
            ;;
        esac
        ;;
    esac
}

report=$(find model display checks journal control replay apps platform tests bench -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) \
    2>/dev/null | sort | while IFS= read -r file; do
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" |
        while IFS= read -r line; do
            header=$(printf '%s\n' "${line#*:}" | sed -E 's/^[^<"]*[<"]([^>"]*)[>"].*/\1/')
            rule=$(verdict "$file" "$header")
            [ -z "$rule" ] || echo "$file:${line%%:*}: $header ($rule)"
        done
done)
if [ -n "$report" ]; then
    printf '%s\n' "$report"
    echo "check-includes: includes against the layers" >&2
    exit 1
fi
