#!/bin/bash
# The Debian package: built with CPack from this build, its contents and
# control fields, installed with dpkg into a throwaway root, its programs run
# from there, and lintian, appstreamcli and desktop-file-validate on it.
#
# Usage: deb_test.sh BUILD_DIR VERSION
# Exit status 77 (skipped) only where the Debian tools are not installed.
set -euo pipefail

build=$1
version=$2

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "SKIPPED: $tool is not installed (apt-get install dpkg-dev file lintian appstream desktop-file-utils)"
        exit 77
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/chessboard-deb.XXXXXX")
cleanup() {
    if [ "${keep_work:-0}" = 1 ]; then echo "files kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    keep_work=1
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$work/out/chessboard_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"
echo "ok: $(basename "$deb") built"

# Contents: the programs where Debian puts games, and what a desktop, man and
# a software centre look for.
dpkg-deb -c "$deb" | awk '{print $1, $NF}' >"$work/contents"
expected=(
    "-rwxr-xr-x ./usr/games/chessboard"
    "-rwxr-xr-x ./usr/games/chessboard-replay"
    "-rw-r--r-- ./usr/share/applications/chessboard.desktop"
    "-rw-r--r-- ./usr/share/metainfo/io.github.chessprogram.chessboard.metainfo.xml"
    "-rw-r--r-- ./usr/share/man/man6/chessboard.6.gz"
    "-rw-r--r-- ./usr/share/man/man6/chessboard-replay.6.gz"
    "-rw-r--r-- ./usr/share/doc/chessboard/copyright"
    "-rw-r--r-- ./usr/share/doc/chessboard/changelog.gz"
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/chessboard.png")
done
for entry in "${expected[@]}"; do
    grep -qxF -- "$entry" "$work/contents" || fail "the package lacks $entry; it holds:
$(cat "$work/contents")"
done
if grep -v '^d' "$work/contents" | grep -vqxF -f <(printf '%s\n' "${expected[@]}"); then
    fail "the package holds files no one asked for:
$(grep -v '^d' "$work/contents" | grep -vxF -f <(printf '%s\n' "${expected[@]}"))"
fi
echo "ok: contents"

# Control fields: the dependencies come from the binaries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = chessboard ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Section)" = games ] || fail "Section is \"$(field Section)\", not games"
for lib in libc6 libsdl2-2.0-0 libpng16-16; do
    field Depends | grep -q "\\b$lib\\b" || fail "Depends lacks $lib: $(field Depends)"
done
# The speech service that "Play with speech" needs, where speech is built
# in: libspeechd among the dependencies.
if field Depends | grep -q '\blibspeechd2\b'; then
    for service in speech-dispatcher speech-dispatcher-espeak-ng; do
        field Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$service" ||
            fail "Recommends lacks $service: \"$(field Recommends)\""
    done
fi
echo "ok: control fields (Depends: $(field Depends); Recommends: $(field Recommends))"

# Installed into a throwaway root, with an empty dpkg database of its own; the
# libraries it depends on are the running system's.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
    --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg -i failed: $(cat "$work/dpkg.log")"
dpkg --root="$root" --force-not-root -s chessboard | grep -q '^Status: install ok installed' ||
    fail "dpkg does not list chessboard as installed"
echo "ok: installed with dpkg into a throwaway root"

# The installed programs run: --help, and a replay that draws the start.
for program in chessboard chessboard-replay; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/games/$program" --help >"$work/help.out" 2>&1 ||
        status=$?
    [ "$status" = 0 ] || fail "$program --help ended with status $status: $(cat "$work/help.out")"
    grep -q "$program" "$work/help.out" || fail "$program --help does not name it: $(cat "$work/help.out")"
    echo "ok: installed $program --help"
done
"$root/usr/games/chessboard-replay" --keys "Down Space" --screen "$work/start.png" ||
    fail "the installed chessboard-replay failed"
[ -s "$work/start.png" ] || fail "the installed chessboard-replay wrote no picture"
echo "ok: the installed chessboard-replay draws"

# The newest release the AppStream file names is this version.
metainfo="$root/usr/share/metainfo/io.github.chessprogram.chessboard.metainfo.xml"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the AppStream file's newest release is $newest, not $version"

# The checkers: no errors or warnings (lintian's notes, I:, are printed).
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qE '^(E|W):' "$work/appstream.log" && fail "appstreamcli validate: $(cat "$work/appstream.log")"
echo "ok: appstreamcli validate --no-net: $(tail -n1 "$work/appstream.log")"
desktop-file-validate "$root/usr/share/applications/chessboard.desktop" >"$work/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
[ -s "$work/desktop.log" ] && fail "desktop-file-validate: $(cat "$work/desktop.log")"
echo "ok: desktop-file-validate"
status=0
lintian --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
[ "$status" -le 1 ] || fail "lintian did not run (status $status): $(cat "$work/lintian.log")"
grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian: errors or warnings above"
grep -E '^[IPXO]: ' "$work/lintian.log" || true
echo "ok: lintian, no errors or warnings"
echo "PASS"
