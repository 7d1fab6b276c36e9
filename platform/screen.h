// The one screen the game draws on: a 640x350 picture of EGA colour indices
// with an 80x25 grid of 8x14 text cells over it, and an 80x25 text screen to
// return to at exit. Backends only read the picture; they never draw.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "platform/change_record.h"

namespace chess {

enum class ScreenMode { GraphicsMode, TextMode };

class Screen {
public:
    static constexpr int kWidth = kPictureWidth;
    static constexpr int kHeight = kPictureHeight;
    static constexpr int kTextRows = 25;
    static constexpr int kTextCols = 80;
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 14;

    using Picture = std::array<std::uint8_t, kWidth * kHeight>;
    using TextCells = std::array<char, kTextRows * kTextCols>;

    // What changed since the changes were last forgotten (a backend
    // forgets them once it showed them): platform/change_record.h.
    static constexpr int kBandRows = ChangeRecord::kBandRows;
    static constexpr int kBands = ChangeRecord::kBands;
    using BandChanges = ChangeRecord::Band;
    using Changes = ChangeRecord;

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
    void DrawLine(int x1, int y1, int x2, int y2, int colour) {
        // The game draws every square's outline again at each key, mostly
        // over itself: such a line is seen to change nothing here, inlined
        // where its ends are known, without a call. A vertical line looks at
        // the one colours of its column's bands (up to eight in one word), a
        // horizontal one at its pixels eight at a time.
        if (mode_ == ScreenMode::GraphicsMode && x1 >= 0 && x1 <= x2 && x2 < kWidth && y1 >= 0 &&
            y1 <= y2 && y2 < kHeight) {
            const std::uint64_t all = 0x0101010101010101u * ColourIndex(colour);
            const int bands = y2 / kBandRows - y1 / kBandRows + 1;
            if (x1 == x2 && bands <= 8) {
                const std::uint64_t ones =
                    bands == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bands)) - 1;
                const std::uint64_t first_bytes =
                    std::endian::native == std::endian::little ? ones : ones << (64 - 8 * bands);
                const std::uint8_t* colours = colours_.data() + x1 * kBands + y1 / kBandRows;
                if (((Word(colours) ^ all) & first_bytes) == 0) return;
            } else if (y1 == y2 && x2 - x1 >= 7) {
                const std::uint8_t* row = picture_.data() + y1 * kWidth;
                std::uint64_t differ = Word(row + x2 - 7) ^ all;
                for (int x = x1; x < x2 - 7; x += 8)
                    differ |= Word(row + x) ^ all;
                if (differ == 0) return;
            }
        }
        DrawAnyLine(x1, y1, x2, y2, colour);
    }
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
    void ForgetChanges();

private:
    static std::uint8_t ColourIndex(int colour) { return static_cast<std::uint8_t>(colour & 0x0F); }
    static std::uint64_t Word(const std::uint8_t* p) { return LoadWord(p); }
    void DrawAnyLine(int x1, int y1, int x2, int y2, int colour);
    void DrawColumn(int x, int top, int bottom, std::uint8_t colour);
    void DrawRow(int y, int left, int right, std::uint8_t colour);
    // Row y from left to right in colour; the first and the last pixel
    // that changed (none when first > last).
    std::pair<int, int> PaintRow(int y, int left, int right, std::uint8_t colour);
    void Plot(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) Put(x, y, colour);
    }
    void Put(int x, int y, std::uint8_t colour);
    void Changed(int x, int band, std::uint8_t rows) { changes_.Mark(x, band, rows); }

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
