#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font8x14.h"

namespace chess {

namespace {

std::uint8_t ColourIndex(int colour) {
    return static_cast<std::uint8_t>(colour & 0x0F);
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
        picture_.fill(0);
    } else {
        text_.fill(' ');
    }
    text_row_ = 1;
    text_col_ = 1;
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::GraphicsMode) return;
    const std::uint8_t c = ColourIndex(colour);
    if (x1 == x2) {
        if (x1 < 0 || x1 >= kWidth) return;
        const int top = std::max(std::min(y1, y2), 0);
        const int bottom = std::min(std::max(y1, y2), kHeight - 1);
        for (int y = top; y <= bottom; ++y)
            picture_[y * kWidth + x1] = c;
    } else if (y1 == y2) {
        if (y1 < 0 || y1 >= kHeight) return;
        const int left = std::max(std::min(x1, x2), 0);
        const int right = std::min(std::max(x1, x2), kWidth - 1);
        if (left <= right) std::fill_n(picture_.begin() + y1 * kWidth + left, right - left + 1, c);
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
                std::uint8_t* cell = picture_.data() + (text_row_ - 1) * kCellHeight * kWidth +
                                     (column - 1) * kCellWidth;
                for (int gy = 0; gy < kCellHeight; ++gy) {
                    for (int gx = 0; gx < kCellWidth; ++gx) {
                        const bool on = (glyph[gy] & (0x80u >> gx)) != 0;
                        cell[gy * kWidth + gx] = on ? 15 : 0;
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
