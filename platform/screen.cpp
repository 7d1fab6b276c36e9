#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/font8x14.h"

namespace chess {

namespace {

// Which byte of a word of a row is the first, or the last, in the row.
int FirstByte(std::uint64_t bits) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(bits) / 8;
    return std::countl_zero(bits) / 8;
}
int LastByte(std::uint64_t bits) {
    if constexpr (std::endian::native == std::endian::little) return 7 - std::countl_zero(bits) / 8;
    return 7 - std::countr_zero(bits) / 8;
}

// The first and the last + 1 of from..to - 1 whose pixel is not c; both
// to when all are c. The game draws each square's outline again every key,
// mostly over itself: eight pixels are looked at a time.
std::pair<int, int> OtherThan(const std::uint8_t* row, int from, int to, std::uint8_t c) {
    const std::uint64_t all_c = 0x0101010101010101u * c;
    int first = from;
    while (first + 8 <= to) {
        if (const std::uint64_t bits = Word(row + first) ^ all_c; bits != 0) {
            first += FirstByte(bits);
            break;
        }
        first += 8;
    }
    while (first < to && row[first] == c)
        ++first;
    if (first == to) return {to, to};
    int last = to;
    while (last - 8 >= first) {
        if (const std::uint64_t bits = Word(row + last - 8) ^ all_c; bits != 0) {
            last = last - 8 + LastByte(bits) + 1;
            return {first, last};
        }
        last -= 8;
    }
    while (row[last - 1] == c)
        --last;
    return {first, last};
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
        // A picture whose every block is known to be all colour 0 (a new
        // screen's) is not looked at pixel by pixel.
        const int blocks = kBlocks * kWidth;
        const bool blank = OtherThan(blocks_.data(), 0, blocks, 0).first == blocks;
        for (int y = 0; y < kHeight && !blank; ++y) {
            std::uint8_t* row = picture_.data() + y * kWidth;
            const auto [first, last] = OtherThan(row, 0, kWidth, 0);
            if (first == last) continue;
            NoteChange(y, first, last);
            std::memset(row + first, 0, static_cast<std::size_t>(last - first));
        }
        std::memset(blocks_.data(), 0, static_cast<std::size_t>(blocks));
    } else {
        text_.fill(' ');
        ++generation_;
    }
    text_row_ = 1;
    text_col_ = 1;
}

void Screen::ForgetChanges() {
    columns_ = {};
    for (int y = changes_.top; y < changes_.bottom; ++y) {
        changes_.rows[static_cast<std::size_t>(y)] = Span{};
        changes_.cells[static_cast<std::size_t>(y)] = CellBits{};
    }
    changes_.top = kHeight;
    changes_.bottom = 0;
    changes_.strip_count = 0;
}

void Screen::DrawAnyLine(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    const std::uint8_t c = ColourIndex(colour);
    if (x1 == x2) {
        if (x1 < 0 || x1 >= kWidth) return;
        // (No std::min or std::max: the tab's size build leaves them calls.)
        const int top = y1 < y2 ? y1 : y2;
        const int bottom = y1 < y2 ? y2 : y1;
        if (top > kHeight - 1 || bottom < 0) return;
        DrawColumn(x1, top < 0 ? 0 : top, bottom > kHeight - 1 ? kHeight - 1 : bottom, c);
    } else if (y1 == y2) {
        if (y1 < 0 || y1 >= kHeight) return;
        const int left = std::max(std::min(x1, x2), 0);
        const int right = std::min(std::max(x1, x2), kWidth - 1);
        if (left > right) return;
        // Only the part between the first and the last pixel of another
        // colour changes.
        std::uint8_t* row = picture_.data() + y1 * kWidth;
        const auto [from, to] = OtherThan(row, left, right + 1, c);
        if (from == to) return;
        std::fill(row + from, row + to, c);
        for (int x = from; x < to; ++x) {
            Mixed(x, y1);
        }
        NoteChange(y1, from, to);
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

void Screen::DrawColumn(int x, int top, int bottom, std::uint8_t c) {
    std::uint8_t* block = blocks_.data() + x * kBlocks + top / kBlockRows;
    // Each run of changed pixels is noted as it ends. (Nothing is called
    // for a pixel: the tab's size build would leave even std::min a call.)
    int changed_from = -1;
    for (int y = top; y <= bottom; ++block) {
        // Rows first..last of the column are the block's (the last block
        // ends below the picture); y..end of them are the line's.
        const int first = y & ~(kBlockRows - 1);
        const int last = first | (kBlockRows - 1);
        const int end = last < bottom ? last : bottom;
        const std::uint8_t was = *block;
        if (was == c) {
            // Every pixel of the block is c already.
            if (changed_from >= 0) NoteColumn(x, changed_from, y - 1);
            changed_from = -1;
            y = end + 1;
            continue;
        }
        std::uint8_t* pixel = picture_.data() + y * kWidth + x;
        const bool whole = y == first && (end == last || end == kHeight - 1);
        if (was != kMixed) {
            // All of another colour: every pixel changes, no need to look
            // (a board drawn on a cleared screen).
            if (changed_from < 0) changed_from = y;
            *block = whole ? c : kMixed;
#ifndef __OPTIMIZE_SIZE__
            if (end - y == kBlockRows - 1) {
                // A whole block: eight stores, without a loop's count
                // (where the build is not for size, as the tab's is).
#pragma GCC unroll 8
                for (int i = 0; i < kBlockRows; ++i)
                    pixel[i * kWidth] = c;
                y += kBlockRows;
                continue;
            }
#endif
            for (; y <= end; ++y, pixel += kWidth)
                *pixel = c;
            continue;
        }
        for (; y <= end; ++y, pixel += kWidth) {
            if (*pixel == c) {
                if (changed_from >= 0) NoteColumn(x, changed_from, y - 1);
                changed_from = -1;
                continue;
            }
            *pixel = c;
            if (changed_from < 0) changed_from = y;
        }
        // A block the line only crossed may be all c now too (an outline's
        // end row in a block of blank rows): once known, lines over it
        // again are not looked at.
        bool uniform = whole;
        if (!uniform) {
            const int stop = last < kHeight ? last : kHeight - 1;
            const std::uint8_t* row = picture_.data() + first * kWidth + x;
            int at = first;
            while (at <= stop && *row == c) {
                ++at;
                row += kWidth;
            }
            uniform = at > stop;
        }
        *block = uniform ? c : kMixed;
    }
    if (changed_from >= 0) NoteColumn(x, changed_from, bottom);
}

void Screen::SetPixel(int x, int y, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    Plot(x, y, ColourIndex(colour));
}

void Screen::SetPixelRow(int x, int y, std::span<const std::uint8_t> cells, int colour) {
    if (mode_ != ScreenMode::GraphicsMode || y < 0 || y >= kHeight) return;
    const std::uint8_t c = ColourIndex(colour);
    std::uint8_t* row = picture_.data() + y * kWidth;
    const std::uint8_t* cell = cells.data();
    // What Put notes pixel by pixel, noted once for the row.
    int left = kWidth;
    int right = 0;
    CellBits bits{};
    std::uint64_t changed = 0;
    const int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        const int px = x + i;
        if (cell[i] == 0 || px < 0 || px >= kWidth || row[px] == c) continue;
        row[px] = c;
        Mixed(px, y);
        if (left == kWidth) left = px;
        right = px + 1;
        AddCell(bits, px);
        ++changed;
    }
    if (changed == 0) return;
    NoteRow(y, left, right, bits);
    if (y < changes_.top) changes_.top = y;
    if (y + 1 > changes_.bottom) changes_.bottom = y + 1;
    generation_ += changed;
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
            if (column >= 1) {
                if (mode_ == ScreenMode::GraphicsMode) {
                    const Glyph8x14& glyph = kFont8x14[static_cast<unsigned char>(ch)];
                    const int x0 = (column - 1) * kCellWidth;
                    const int y0 = (text_row_ - 1) * kCellHeight;
                    // (Nothing called for a pixel, as in DrawColumn.)
                    for (int gy = 0; gy < kCellHeight; ++gy) {
                        const unsigned bits = glyph.data()[gy];
                        std::uint8_t* row = picture_.data() + (y0 + gy) * kWidth + x0;
                        int first_changed = kCellWidth;
                        int last_changed = -1;
                        for (int gx = 0; gx < kCellWidth; ++gx) {
                            const std::uint8_t c = (bits & (0x80u >> gx)) != 0 ? 15 : 0;
                            if (row[gx] == c) continue;
                            row[gx] = c;
                            Mixed(x0 + gx, y0 + gy);
                            if (first_changed == kCellWidth) first_changed = gx;
                            last_changed = gx;
                        }
                        if (last_changed >= 0) {
                            NoteChange(y0 + gy, x0 + first_changed, x0 + last_changed + 1);
                        }
                    }
                } else {
                    text_[(text_row_ - 1) * kTextCols + (column - 1)] = ch;
                    ++generation_;
                }
            }
            ++column;
        }
    }
    text_row_ = text_row_ + 1;
    text_col_ = 1;
}

}  // namespace chess
