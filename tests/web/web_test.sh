#!/bin/bash
# The browser tab in headless Chromium: builds the tab with emscripten,
# installs the pinned puppeteer-core from npm, and runs web_test.mjs.
#
# Usage: web_test.sh SOURCE_DIR BUILD_DIR CHESSBOARD_REPLAY
# Exit status 77 (skipped) only where Node or Chromium is not installed.
set -euo pipefail

source_dir=$1
build_dir=$2
replay=$3

chromium=""
for candidate in /usr/lib/chromium/chromium /usr/lib/chromium/headless_shell \
    /usr/lib/chromium-headless-shell/chromium-headless-shell; do
    if [ -x "$candidate" ]; then
        chromium=$candidate
        break
    fi
done
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "SKIPPED: Node.js is not installed (apt-get install nodejs npm)"
    exit 77
fi
if [ -z "$chromium" ]; then
    echo "SKIPPED: Chromium is not installed (apt-get install chromium)"
    exit 77
fi

work="$build_dir/web-test"
mkdir -p "$work/node"
# npm's cache, Chromium's profile, dconf and downloads go into a HOME and XDG
# folders of the test's own, never the user's.
export HOME="$work/home"
rm -rf "${HOME:?}"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
export npm_config_cache="$HOME/.npm"
mkdir -p "$HOME"
site_dir="$work/site"
"$source_dir/scripts/build-web.sh" "$site_dir" "$work/cmake"

# npm ci only when the lock file changed since the last install.
node_dir="$work/node"
if ! cmp -s "$source_dir/tests/web/package-lock.json" "$node_dir/package-lock.json" ||
    [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$node_dir/"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi

rm -rf "$work/pictures"
mkdir -p "$work/pictures"
CHESS_SITE="$work/site" CHESS_REPLAY="$replay" CHESS_GAMES="$source_dir/tests/games" \
    CHESS_WORK="$work/pictures" CHESS_NODE_MODULES="$node_dir" CHESS_CHROMIUM="$chromium" \
    node "$source_dir/tests/web/web_test.mjs"

# F5 reaches the browser's own shortcuts only in a real window: one Chromium
# under an Xvfb and a window manager of the test's own, the key typed by
# xdotool. Tried where those are installed.
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 &&
    command -v openbox >/dev/null 2>&1; then
    # shellcheck source=tests/e2e/x_session.sh
    source "$source_dir/tests/e2e/x_session.sh"
    x_session_work chessboard-web-reload
    x_session_start 1280x800 >/dev/null
    openbox >"$work/wm.log" 2>&1 &
    wm_pid=$!
    CHESS_SITE="$site_dir" CHESS_NODE_MODULES="$node_dir" CHESS_CHROMIUM="$chromium" \
        CHESS_PROFILE="$work/profile" node "$source_dir/tests/web/reload.mjs" ||
        fail "F5 in a real window"
else
    echo "note: Xvfb, xdotool or openbox missing: F5 in a real window not tried"
fi
