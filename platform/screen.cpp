#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/font8x14.h"

namespace chess {

namespace {

std::uint8_t ColourIndex(int colour) {
    return static_cast<std::uint8_t>(colour & 0x0F);
}

// Eight bytes of the picture from p, as one word.
std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

}  // namespace

Screen::Screen() {
    text_.fill(' ');
}

void Screen::SetScreenMode(ScreenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    ClearScreen();
}

void Screen::ClearScreen() {
    // Each mode has its own memory: clearing the text screen leaves the
    // last graphics picture as it was.
    if (mode_ == ScreenMode::GraphicsMode) {
        // Eight pixels at a time, the few that are not 0 one by one.
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = picture_.data() + y * kWidth;
            for (int x = 0; x < kWidth; x += 8) {
                if (Word(row + x) == 0) continue;
                std::uint64_t columns = 0;
                for (int i = 0; i < 8; ++i) {
                    if (row[x + i] != 0) columns |= std::uint64_t{1} << i;
                }
                std::memset(row + x, 0, 8);
                BandChanges& changes = changes_[static_cast<std::size_t>(y / kBandRows)];
                changes.columns[static_cast<std::size_t>(x / 64)] |= columns << (x % 64);
                changes.rows |= static_cast<std::uint8_t>(1u << (y % kBandRows));
            }
        }
        colours_.fill(0);
    } else {
        text_.fill(' ');
    }
    text_row_ = 1;
    text_col_ = 1;
}

void Screen::Put(int x, int y, std::uint8_t colour) {
    std::uint8_t& pixel = picture_[static_cast<std::size_t>(y * kWidth + x)];
    if (pixel == colour) return;
    pixel = colour;
    colours_[static_cast<std::size_t>(x * kBands + y / kBandRows)] = kMixed;
    Changed(x, y / kBandRows, static_cast<std::uint8_t>(1u << (y % kBandRows)));
}

// (Both inlined into DrawLine: the game draws some 260 lines a key.)
[[gnu::always_inline]] inline void Screen::DrawColumn(int x, int top, int bottom, std::uint8_t c) {
    // A line over bands all of its own colour (an outline drawn again)
    // changes nothing: up to eight of them looked at in one word.
    const int first_band = top / kBandRows;
    const int bands = bottom / kBandRows - first_band + 1;
    const std::uint8_t* colours = colours_.data() + x * kBands + first_band;
    if (bands <= 8) {
        const std::uint64_t ones =
            bands == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bands)) - 1;
        const std::uint64_t first_bytes =
            std::endian::native == std::endian::little ? ones : ones << (64 - 8 * bands);
        if (((Word(colours) ^ (0x0101010101010101u * c)) & first_bytes) == 0) return;
    }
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
        std::uint8_t* pixel = picture_.data() + y * kWidth + x;
        const bool whole = y == first && end == last;
        if (known != kMixed) {
            // All of another colour: every pixel changes, none is looked at
            // (a board drawn on a cleared screen).
            const unsigned rows = ((2u << (end - y)) - 1) << (y - first);
            for (; y <= end; ++y, pixel += kWidth)
                *pixel = c;
            Changed(x, band, static_cast<std::uint8_t>(rows));
            known = whole ? c : kMixed;
            continue;
        }
        unsigned changed = 0;
        for (; y <= end; ++y, pixel += kWidth) {
            if (*pixel == c) continue;
            *pixel = c;
            changed |= 1u << (y - first);
        }
        if (changed != 0) Changed(x, band, static_cast<std::uint8_t>(changed));
        // Once all of it is c (the whole band drawn, or an outline's end row
        // in a band of blank rows), lines over it again are not looked at.
        int at = whole ? last + 1 : first;
        while (at <= last && picture_[static_cast<std::size_t>(at * kWidth + x)] == c)
            ++at;
        known = at > last ? c : kMixed;
    }
}

[[gnu::always_inline]] inline void Screen::DrawRow(int y, int left, int right, std::uint8_t c) {
    // Only the part between the first and the last pixel of another colour
    // changes; the game's outlines drawn again are looked at eight pixels at
    // a time.
    std::uint8_t* row = picture_.data() + y * kWidth;
    const std::uint64_t all_c = 0x0101010101010101u * c;
    int from = left;
    while (from + 7 <= right && Word(row + from) == all_c)
        from += 8;
    // The last eight, which may overlap those looked at.
    if (right - left >= 7 && Word(row + right - 7) == all_c && from > right - 7) return;
    while (from <= right && row[from] == c)
        ++from;
    if (from > right) return;
    int to = right;
    while (to - 7 > from && Word(row + to - 7) == all_c)
        to -= 8;
    while (row[to] == c)
        --to;
    std::memset(row + from, c, static_cast<std::size_t>(to - from + 1));
    const int band = y / kBandRows;
    for (int x = from; x <= to; ++x) {
        colours_[static_cast<std::size_t>(x * kBands + band)] = kMixed;
        Changed(x, band, static_cast<std::uint8_t>(1u << (y % kBandRows)));
    }
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    const std::uint8_t c = ColourIndex(colour);
    if (x1 == x2) {
        if (x1 < 0 || x1 >= kWidth) return;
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
    if (text_row_ >= 1 && text_row_ <= kTextRows) {
        int column = text_col_;
        for (const char ch : text) {
            if (column > kTextCols) break;
            if (column >= 1 && mode_ == ScreenMode::GraphicsMode) {
                const Glyph8x14& glyph = kFont8x14[static_cast<unsigned char>(ch)];
                const int x0 = (column - 1) * kCellWidth;
                const int y0 = (text_row_ - 1) * kCellHeight;
                for (int gy = 0; gy < kCellHeight; ++gy) {
                    for (int gx = 0; gx < kCellWidth; ++gx) {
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
