#!/bin/sh
# The tab's font (platform/font8x14_ascii.cpp) is the game's font's first 128
# glyphs, as tools/gen_font8x14.py writes both: the same rows, code by code.
#   tests/font_halves_test.sh SOURCE_DIR
set -eu
cd "$1"
glyphs() {  # FILE: the glyph rows of codes 0x00..0x7F, a line each
    awk '/^    \/\/ 0x80 /{exit} /^    \{\{/' "$1"
}
full=$(glyphs platform/font8x14.cpp)
ascii=$(glyphs platform/font8x14_ascii.cpp)
[ "$(echo "$full" | wc -l)" = 128 ] || { echo "FAIL: the game's font has no 128 ASCII glyphs"; exit 1; }
[ "$full" = "$ascii" ] || { echo "FAIL: the tab's font differs from the game's ASCII half"; exit 1; }
[ "$(glyphs platform/font8x14_ascii.cpp | wc -l)" = "$(grep -c '^    {{' platform/font8x14_ascii.cpp)" ] ||
    { echo "FAIL: the tab's font holds glyphs past 0x7F"; exit 1; }
echo "ok: the tab's font is the game's ASCII half"
