# The tab's font: the game's 8x14 font with only its first 128 glyphs (the
# game shows ASCII alone: its texts and the blank text screen), the others
# left blank, which the wasm holds for nothing. Every glyph the game draws
# is the font's own.
# cmake -DFONT=platform/font8x14.cpp -DOUT=font8x14_ascii.cpp -P ascii_font.cmake
file(READ "${FONT}" font)
string(FIND "${font}" "    // 0x80 " high)
string(FIND "${font}" "}};" end REVERSE)
if(high EQUAL -1 OR end EQUAL -1 OR end LESS high)
  message(FATAL_ERROR "${FONT}: no glyph 0x80 before the table's end")
endif()
string(SUBSTRING "${font}" 0 ${high} low_half)
string(SUBSTRING "${font}" ${end} -1 rest)
file(WRITE "${OUT}.new" "${low_half}${rest}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
