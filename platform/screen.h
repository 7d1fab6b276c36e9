// The one screen the game draws on: a 640x350 picture of EGA colour indices
// with an 80x25 grid of 8x14 text cells over it, and an 80x25 text screen to
// return to at exit. Backends only read the picture; they never draw.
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

    // Which pixels changed since the changes were last forgotten (a window
    // forgets them once it showed them): for each band of kBandRows rows
    // (the last one short), one bit for each column with a pixel in the
    // band painted in a new colour (bit x % 64 of word x / 64), and one for
    // each row of the band with one (bit y % kBandRows).
    static constexpr int kBandRows = 8;
    static constexpr int kBands = (kHeight + kBandRows - 1) / kBandRows;
    struct BandChanges {
        std::array<std::uint64_t, kWidth / 64> columns{};
        std::uint8_t rows = 0;
    };
    using Changes = std::array<BandChanges, kBands>;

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
    const Changes& changes() const { return changes_; }
    void ForgetChanges() { changes_ = {}; }

private:
    void DrawColumn(int x, int top, int bottom, std::uint8_t colour);
    void DrawRow(int y, int left, int right, std::uint8_t colour);
    void Plot(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) Put(x, y, colour);
    }
    void Put(int x, int y, std::uint8_t colour);
    // Pixels of column x, in the rows of its band the bits of rows say,
    // changed.
    void Changed(int x, int band, std::uint8_t rows) {
        BandChanges& changes = changes_[static_cast<std::size_t>(band)];
        changes.columns[static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
        changes.rows |= rows;
    }

    ScreenMode mode_ = ScreenMode::TextMode;
    Picture picture_{};
    // For each column and band: the one colour of its pixels there, or
    // kMixed (column x's bands side by side from x * kBands, and eight
    // spare at the end for a word read from the last column's). The game draws
    // every square's outline again at each key; a vertical line over bands
    // of its own colour is not looked at pixel by pixel, a cache line of the
    // picture for each of its rows.
    static constexpr std::uint8_t kMixed = 0xFF;
    std::array<std::uint8_t, kBands * kWidth + 8> colours_{};
    Changes changes_{};
    TextCells text_{};
    int text_row_ = 1;
    int text_col_ = 1;
};

}  // namespace chess
