/*
 * Draws each character cell's glyph into the picture, writing background pixels too, so nothing
 * drawn before shows through.
 */
#include "platform/text_picture.h"

#include "platform/font8x14.h"

namespace chess {

void DrawTextScreen(const Screen::TextCells& cells, Screen::Picture& picture) {
    for (int row = 0; row < Screen::kTextRows; ++row) {
        for (int col = 0; col < Screen::kTextCols; ++col) {
            // A plain char may be negative above 127 and would index before the font.
            const auto code = static_cast<unsigned char>(cells[row * Screen::kTextCols + col]);
            const Glyph8x14& glyph = kFont8x14[code];
            for (int y = 0; y < Screen::kCellHeight; ++y) {
                // Row 1, column 2, y 3 starts at 17 * 640 + 16 = 10896.
                const int base =
                    (row * Screen::kCellHeight + y) * Screen::kWidth + col * Screen::kCellWidth;
                for (int x = 0; x < Screen::kCellWidth; ++x) {
                    // The highest bit is the leftmost pixel.
                    const bool on = (glyph[y] & (0x80 >> x)) != 0;
                    picture[base + x] = on ? kTextForeground : 0;
                }
            }
        }
    }
}

}  // namespace chess
