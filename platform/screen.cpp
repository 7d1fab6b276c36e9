/*
 * Draws lines, circles, single pixels and text into an in-memory picture of colour indices, or
 * characters into a separate text grid, depending on the mode. Lines along an axis are written a
 * band or a row at a time; everything else in the picture goes through Put, pixel by pixel. Each
 * write to picture_ keeps two records in step: changes_, which gathers what took another colour
 * until ForgetChanges, and colours_, which lets a repeated vertical line skip bands already of its
 * colour. A stale entry in colours_ would make a later line go undrawn.
 */
#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/font8x14.h"

namespace chess {

Screen::Screen() {
    text_.fill(' ');
}

void Screen::SetScreenMode(ScreenMode mode) {
    if (mode == mode_) return;
    // Set before the clear, since ClearScreen picks the memory to blank by mode_.
    mode_ = mode;
    ClearScreen();
}

void Screen::ClearScreen() {
    // Each mode has its own memory: clearing the text screen leaves the
    // last graphics picture as it was.
    if (mode_ == ScreenMode::GraphicsMode) {
        // PaintRow leaves colours_ alone, so the fill after the loop settles it in one go; pixels
        // already 0 are not recorded as changed.
        for (int y = 0; y < kHeight; ++y)
            PaintRow(y, 0, kWidth - 1, 0);
        colours_.fill(0);
    } else {
        text_.fill(' ');
    }
    text_row_ = 1;
    text_col_ = 1;
}

void Screen::ForgetChanges() {
    changes_.Clear();
}

// Does not clip: Plot checks the range first, and PrintLine stays inside its cell grid.
void Screen::Put(int x, int y, std::uint8_t colour) {
    std::uint8_t& pixel = picture_[static_cast<std::size_t>(y * kWidth + x)];
    if (pixel == colour) return;
    pixel = colour;
    // One pixel cannot tell whether the band is now all one colour; kMixed is the cautious answer
    // and only costs DrawColumn a closer look.
    colours_[static_cast<std::size_t>(x * kBands + y / kBandRows)] = kMixed;
    Changed(x, y / kBandRows, static_cast<std::uint8_t>(1u << (y % kBandRows)));
}

void Screen::DrawColumn(int x, int top, int bottom, std::uint8_t c) {
    for (int y = top; y <= bottom;) {
        const int band = y / kBandRows;
        std::uint8_t& known = colours_[static_cast<std::size_t>(x * kBands + band)];
        const int first = band * kBandRows;
        const int last = std::min(first + kBandRows, kHeight) - 1;
        const int end = std::min(last, bottom);
        if (known == c) {
            y = end + 1;
            continue;
        }
        const bool whole = y == first && end == last;
        // One bit for each row of the band: rows 3 to 5 give ((2 << 2) - 1) << 3, binary 111000.
        unsigned changed = 0;
        std::uint8_t* pixel = picture_.data() + y * kWidth + x;
        if (known != kMixed) {
            // All of another colour: every pixel changes, none is looked at
            // (a board drawn on a cleared screen).
            changed = ((2u << (end - y)) - 1) << (y - first);
            for (; y <= end; ++y, pixel += kWidth)
                *pixel = c;
        } else {
            for (; y <= end; ++y, pixel += kWidth) {
                changed |= *pixel != c ? 1u << (y - first) : 0u;
                *pixel = c;
            }
        }
        if (changed != 0) Changed(x, band, static_cast<std::uint8_t>(changed));
        // Once all of it is c (the whole band drawn, or an outline's end row
        // in a band of blank rows), lines over it again are not looked at.
        int at = whole ? last + 1 : first;
        // Rows the line did not cover count too, so this scan starts at the top of the band, not
        // at the line.
        while (at <= last && picture_[static_cast<std::size_t>(at * kWidth + x)] == c)
            ++at;
        known = at > last ? c : kMixed;
    }
}

// Records the changes but not colours_, which the caller must bring up to date.
std::pair<int, int> Screen::PaintRow(int y, int left, int right, std::uint8_t c) {
    // Only the part between the first and the last pixel of another colour
    // is looked at, found eight pixels at a time.
    std::uint8_t* row = picture_.data() + y * kWidth;
    const std::uint64_t all_c = 0x0101010101010101u * c;
    // The bound keeps each eight-byte read inside the part still to be painted.
    while (left + 7 <= right && Word(row + left) == all_c)
        left += 8;
    while (left <= right && row[left] == c)
        ++left;
    while (right - 7 >= left && Word(row + right - 7) == all_c)
        right -= 8;
    while (right >= left && row[right] == c)
        --right;
    if (left > right) return {left, right};
    const int band = y / kBandRows;
    BandChanges& changes = changes_.band[static_cast<std::size_t>(band)];
    const auto bit = static_cast<std::uint8_t>(1u << (y % kBandRows));
    int x = left;
    for (; x + 7 <= right; x += 8) {
        // Eight at a time: a byte 1 for each pixel of another colour.
        const std::uint64_t differ = Word(row + x) ^ all_c;
        // Adding 0x7F to a byte's low seven bits sets its top bit unless they are all 0, and
        // cannot carry into the next byte. A difference of 5 gives 0x84, so 1; a difference of 0
        // gives 0x7F, so 0.
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
        const std::uint64_t ones = ((differ | ((differ & kLow7) + kLow7)) & ~kLow7) >> 7;
        const std::uint64_t rows = Word(changes.rows.data() + x) | ones * bit;
        std::memcpy(changes.rows.data() + x, &rows, sizeof(rows));
        std::memcpy(row + x, &all_c, sizeof(all_c));
    }
    for (; x <= right; ++x) {
        changes.rows[static_cast<std::size_t>(x)] |= row[x] != c ? bit : 0;
        row[x] = c;
    }
    // The columns in one mask a word.
    for (int word = left / 64; word <= right / 64; ++word) {
        // For left 70 and right 130, word 1 gets bits 6 to 63 and word 2 bits 0 to 2. Unchanged
        // columns in between are marked as well; their bytes in rows stay exact.
        const int from = std::max(left - word * 64, 0);
        const int to = std::min(right - word * 64, 63);
        changes.columns[static_cast<std::size_t>(word)] |= (~std::uint64_t{0} >> (63 - to + from))
                                                           << from;
    }
    changes_.bands |= std::uint64_t{1} << band;
    return {left, right};
}

void Screen::DrawRow(int y, int left, int right, std::uint8_t c) {
    const auto [from, to] = PaintRow(y, left, right, c);
    // Columns outside from and to already had this colour in row y, so their entries still hold.
    for (int x = from; x <= to; ++x)
        colours_[static_cast<std::size_t>(x * kBands + y / kBandRows)] = kMixed;
}

void Screen::DrawAnyLine(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    const std::uint8_t c = ColourIndex(colour);
    if (x1 == x2) {
        if (x1 < 0 || x1 >= kWidth) return;
        // A line wholly above or below the picture ends with top > bottom and draws nothing.
        const int top = std::max(std::min(y1, y2), 0);
        const int bottom = std::min(std::max(y1, y2), kHeight - 1);
        if (top <= bottom) DrawColumn(x1, top, bottom, c);
    } else if (y1 == y2) {
        if (y1 < 0 || y1 >= kHeight) return;
        const int left = std::max(std::min(x1, x2), 0);
        const int right = std::min(std::max(x1, x2), kWidth - 1);
        if (left <= right) DrawRow(y1, left, right, c);
    } else {
        // Bresenham for the general case; the game itself draws only
        // horizontal and vertical lines.
        const int dx = std::abs(x2 - x1);
        const int dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1;
        const int sy = y1 < y2 ? 1 : -1;
        int err = dx + dy;
        int x = x1;
        int y = y1;
        for (;;) {
            Plot(x, y, c);
            if (x == x2 && y == y2) break;
            // Both tests use the error from before either step, so one pass can move diagonally:
            // (0,0) to (3,1) plots (0,0), (1,0), (2,1), (3,1).
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
}

void Screen::SetPixel(int x, int y, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    Plot(x, y, ColourIndex(colour));
}

void Screen::SetPixelRow(int x, int y, std::span<const std::uint8_t> cells, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    const std::uint8_t c = ColourIndex(colour);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] != 0) Plot(x + static_cast<int>(i), y, c);
    }
}

void Screen::DrawCircle(int cx, int cy, int radius, int colour) {
    if (mode_ != ScreenMode::GraphicsMode || radius < 0) return;
    const std::uint8_t c = ColourIndex(colour);
    // Midpoint circle: one octant computed, eight plotted.
    int x = radius;
    int y = 0;
    // Radius 3 computes (3,0), (3,1), (2,2). Points that coincide among the eight are harmless, as
    // Put ignores a repeated colour.
    int err = 1 - radius;
    while (x >= y) {
        Plot(cx + x, cy + y, c);
        Plot(cx + y, cy + x, c);
        Plot(cx - y, cy + x, c);
        Plot(cx - x, cy + y, c);
        Plot(cx - x, cy - y, c);
        Plot(cx - y, cy - x, c);
        Plot(cx + y, cy - x, c);
        Plot(cx + x, cy - y, c);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void Screen::SetTextCursor(int row, int column) {
    text_row_ = row;
    text_col_ = column;
}

void Screen::PrintLine(std::string_view text) {
    // SetTextCursor accepts any position; a row off the grid prints nothing but still advances the
    // cursor.
    if (text_row_ >= 1 && text_row_ <= kTextRows) {
        int column = text_col_;
        for (const char ch : text) {
            if (column > kTextCols) break;
            // Characters left of column 1 are skipped yet counted: from column -1, the third
            // character is the first shown.
            if (column >= 1 && mode_ == ScreenMode::GraphicsMode) {
                // The cast keeps characters above 127 from becoming negative indices where char is
                // signed.
                const Glyph8x14& glyph = kFont8x14[static_cast<unsigned char>(ch)];
                const int x0 = (column - 1) * kCellWidth;
                const int y0 = (text_row_ - 1) * kCellHeight;
                for (int gy = 0; gy < kCellHeight; ++gy) {
                    for (int gx = 0; gx < kCellWidth; ++gx) {
                        // The glyph's highest bit is its leftmost pixel.
                        const bool on = (glyph[gy] & (0x80u >> gx)) != 0;
                        Put(x0 + gx, y0 + gy, on ? 15 : 0);
                    }
                }
            } else if (column >= 1) {
                text_[(text_row_ - 1) * kTextCols + (column - 1)] = ch;
            }
            ++column;
        }
    }
    text_row_ = text_row_ + 1;
    text_col_ = 1;
}

}  // namespace chess
