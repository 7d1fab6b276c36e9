// The one screen the game draws on: a 640x350 picture of EGA colour indices
// with an 80x25 grid of 8x14 text cells over it, and an 80x25 text screen to
// return to at exit. Backends only read the picture; they never draw, and
// they find what changed by comparing it with what they showed last.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace chess {

enum class ScreenMode { GraphicsMode, TextMode };

class Screen {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 350;
    static constexpr int kTextRows = 25;
    static constexpr int kTextCols = 80;
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 14;

    using Picture = std::array<std::uint8_t, kWidth * kHeight>;
    using TextCells = std::array<char, kTextRows * kTextCols>;

    // The program starts on the text screen, as DOS leaves it.
    Screen();

    // Switches mode; the new screen starts cleared with the text cursor at
    // row 1, column 1. Asking for the current mode changes nothing.
    void SetScreenMode(ScreenMode mode);
    // Every pixel to colour 0 (every text cell blank in text mode); text
    // cursor to row 1, column 1.
    void ClearScreen();
    // Solid line, both end points included. Points off the picture are
    // clipped.
    void DrawLine(int x1, int y1, int x2, int y2, int colour);
    void SetPixel(int x, int y, int colour);
    // SetPixel(x + i, y, colour) for each i whose cells[i] is not 0: a row
    // of a piece's picture.
    void SetPixelRow(int x, int y, std::span<const std::uint8_t> cells, int colour);
    // Outline of a circle with the same radius in pixels across and down.
    void DrawCircle(int x, int y, int radius, int colour);
    // Row and column from 1.
    void SetTextCursor(int row, int column);
    // Paints each character over its whole cell (glyph 15 on 0), then moves
    // the cursor to column 1 of the next row. Text past column 80 is cut off.
    void PrintLine(std::string_view text);

    ScreenMode mode() const { return mode_; }
    // The graphics picture. It keeps what it showed when the screen went
    // back to text mode, like the adapter's own graphics memory.
    const Picture& picture() const { return picture_; }
    std::uint8_t PixelAt(int x, int y) const { return picture_[y * kWidth + x]; }
    const TextCells& text() const { return text_; }
    int text_row() const { return text_row_; }
    int text_col() const { return text_col_; }

private:
    void Plot(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) picture_[y * kWidth + x] = colour;
    }

    ScreenMode mode_ = ScreenMode::TextMode;
    Picture picture_{};
    TextCells text_{};
    int text_row_ = 1;
    int text_col_ = 1;
};

}  // namespace chess
