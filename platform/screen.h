// The one screen the game draws on: a 640x350 picture of EGA colour indices
// with an 80x25 grid of 8x14 text cells over it, and an 80x25 text screen to
// return to at exit. Backends only read the picture; they never draw.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace chess {

enum class ScreenMode { GraphicsMode, TextMode };

// Eight bytes of the picture (or of anything) from p, as one word.
inline std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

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

    // Pixels left to right..right - 1 of one picture row; empty when left
    // is not below right.
    struct Span {
        int left = kWidth;
        int right = 0;
        bool empty() const { return left >= right; }
        bool operator==(const Span&) const = default;
    };
    // Which pixels of the picture changed since the changes were last
    // forgotten: in each row, the span from its leftmost to its rightmost
    // changed pixel. Rows top..bottom - 1 hold every changed row. A pixel
    // painted in the colour it already had is no change.
    //
    // Finer: in each row, one bit for each cell of kChangeCell pixels across
    // that holds a changed pixel (bit i of word i / 64 for pixels
    // kChangeCell * i onwards). A cursor box that moves changes the rows of
    // two squares, but within most of them only the box's sides.
    //
    // Exact: side by side vertical lines of the same rows that changed (a
    // cursor box's side, a square's fill) are strips of their own, to the
    // pixel, up to kStrips of them; their pixels are in the rows' spans but
    // not in the cells. A box's side is one pixel wide, not a cell.
    static constexpr int kChangeCell = 8;
    using CellBits = std::array<std::uint64_t, 2>;
    struct Strip {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };
    static constexpr int kStrips = 8;
    struct Changes {
        int top = kHeight;
        int bottom = 0;
        std::array<Span, kHeight> rows{};
        std::array<CellBits, kHeight> cells{};
        // Pixels left..right - 1 of rows top..bottom - 1 of each.
        std::array<Strip, kStrips> strips{};
        int strip_count = 0;
        bool empty() const { return top >= bottom; }
    };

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
        // The game draws every square's outline again each key, mostly over
        // itself: a line over pixels of its own colour changes nothing, and
        // is found so without a call. A vertical line looks at its column's
        // blocks (up to eight in one word), a horizontal one at its row's
        // pixels eight at a time.
        if (mode_ == ScreenMode::GraphicsMode && x1 >= 0 && x1 <= x2 && x2 < kWidth && y1 >= 0 &&
            y1 <= y2 && y2 < kHeight) {
            const std::uint64_t all = 0x0101010101010101u * ColourIndex(colour);
            if (x1 == x2) {
                const int first = y1 / kBlockRows;
                const int count = y2 / kBlockRows - first + 1;
                if (count <= 8) {
                    // The word's first count bytes.
                    const std::uint64_t ones =
                        count == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
                    const std::uint64_t mask = std::endian::native == std::endian::little
                                                   ? ones
                                                   : ones << (64 - 8 * count);
                    if (((Word(blocks_.data() + x1 * kBlocks + first) ^ all) & mask) == 0) return;
                }
            } else if (y1 == y2 && x2 - x1 >= 7) {
                const std::uint8_t* row = picture_.data() + y1 * kWidth;
                int x = x1;
                while (x + 8 <= x2 && Word(row + x) == all)
                    x += 8;
                // The last eight, which may overlap those looked at.
                if (x + 8 > x2 && Word(row + x2 - 7) == all) return;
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
    // Counts every change of what is visible, so a window redraws only when
    // the picture changed.
    std::uint64_t generation() const { return generation_; }
    // What a window must draw again to show the picture as it is now.
    const Changes& changes() const {
        FoldColumns();
        return changes_;
    }
    // The window showed every change so far.
    void ForgetChanges();

private:
    static constexpr std::uint8_t ColourIndex(int colour) {
        return static_cast<std::uint8_t>(colour & 0x0F);
    }
    void DrawAnyLine(int x1, int y1, int x2, int y2, int colour);
    // The vertical line x, top..bottom, on the picture.
    void DrawColumn(int x, int top, int bottom, std::uint8_t c);
    void Plot(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) Put(x, y, colour);
    }
    // Sets one pixel on the picture, noting it if it changed.
    void Put(int x, int y, std::uint8_t colour) {
        std::uint8_t& pixel = picture_[static_cast<std::size_t>(y * kWidth + x)];
        if (pixel == colour) return;
        pixel = colour;
        Mixed(x, y);
        // NoteChange for one pixel: a single cell bit.
        Span& span = changes_.rows[static_cast<std::size_t>(y)];
        span.left = std::min(span.left, x);
        span.right = std::max(span.right, x + 1);
        AddCell(changes_.cells[static_cast<std::size_t>(y)], x);
        changes_.top = std::min(changes_.top, y);
        changes_.bottom = std::max(changes_.bottom, y + 1);
        ++generation_;
    }
    // Pixel (x, y) changed: its block of the column may no longer be one
    // colour. Once for every pixel drawn: inlined even where the build
    // optimises for size.
    [[gnu::always_inline]] void Mixed(int x, int y) {
        blocks_.data()[x * kBlocks + y / kBlockRows] = kMixed;
    }
    // The cell of pixel x of a row into its bits.
    [[gnu::always_inline]] static void AddCell(CellBits& bits, int x) {
        bits.data()[x / kChangeCell / 64] |= std::uint64_t{1} << (x / kChangeCell % 64);
    }
    // The cell bits of pixels left..right - 1 of a row.
    static CellBits CellsOf(int left, int right) {
        CellBits bits{};
        const int first = left / kChangeCell;
        const int last = (right - 1) / kChangeCell;
        for (std::size_t word = 0; word < bits.size(); ++word) {
            const int from = std::max(first, static_cast<int>(word) * 64);
            const int to = std::min(last, static_cast<int>(word) * 64 + 63);
            if (from > to) continue;
            const int count = to - from + 1;
            const std::uint64_t ones =
                count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            bits[word] |= ones << (from - static_cast<int>(word) * 64);
        }
        return bits;
    }
    // Pixels top..bottom of column x changed. Side by side columns of the
    // same rows are noted as one block when they are folded in: a filled
    // square, drawn as vertical lines, costs a note per row, not per pixel.
    void NoteColumn(int x, int top, int bottom) {
        ++generation_;
        if (columns_.right == x && columns_.top == top && columns_.bottom == bottom) {
            ++columns_.right;
            return;
        }
        FoldColumns();
        columns_ = {x, x + 1, top, bottom};
    }
    // The noted block of columns into the changes.
    void FoldColumns() const {
        if (columns_.left >= columns_.right) return;
        NoteBlock(columns_.left, columns_.right, columns_.top, columns_.bottom);
        columns_ = {};
    }
    // Pixels left..right - 1 of row y changed.
    void NoteChange(int y, int left, int right) {
        NoteRow(y, left, right, CellsOf(left, right));
        changes_.top = std::min(changes_.top, y);
        changes_.bottom = std::max(changes_.bottom, y + 1);
        ++generation_;
    }
    // Pixels left..right - 1 of row y, in cells, changed.
    void NoteRow(int y, int left, int right, const CellBits& cells) const {
        Span& span = changes_.rows[static_cast<std::size_t>(y)];
        span.left = std::min(span.left, left);
        span.right = std::max(span.right, right);
        CellBits& bits = changes_.cells[static_cast<std::size_t>(y)];
        for (std::size_t word = 0; word < bits.size(); ++word)
            bits[word] |= cells[word];
    }
    // Pixels left..right - 1 of rows top..bottom changed: a strip while
    // there is room for one, else the same cells in every row.
    void NoteBlock(int left, int right, int top, int bottom) const {
        const bool strip = changes_.strip_count < kStrips;
        if (strip) {
            Strip& next = changes_.strips[static_cast<std::size_t>(changes_.strip_count++)];
            next = {left, right, top, bottom + 1};
        }
        const CellBits cells = strip ? CellBits{} : CellsOf(left, right);
        for (int y = top; y <= bottom; ++y)
            NoteRow(y, left, right, cells);
        changes_.top = std::min(changes_.top, top);
        changes_.bottom = std::max(changes_.bottom, bottom + 1);
    }

    ScreenMode mode_ = ScreenMode::TextMode;
    Picture picture_{};
    // For each column and each block of kBlockRows rows down it, the one
    // colour of those pixels, or kMixed when they may differ (a column's
    // blocks side by side: block b of column x is x * kBlocks + b; eight
    // spare ones at the end, for the word DrawLine reads). The game draws
    // every square's outline again each key; a vertical line over blocks
    // of its own colour changes nothing and is not looked at pixel by
    // pixel, which would cost a cache line for each of its rows.
    static constexpr int kBlockRows = 8;
    static constexpr int kBlocks = (kHeight + kBlockRows - 1) / kBlockRows;
    static constexpr std::uint8_t kMixed = 0xFF;
    std::array<std::uint8_t, kBlocks * kWidth + 8> blocks_{};
    TextCells text_{};
    int text_row_ = 1;
    int text_col_ = 1;
    std::uint64_t generation_ = 0;
    // Folded in when the changes are read: reading them changes nothing
    // they tell.
    mutable Changes changes_;
    // Columns left..right - 1, rows top..bottom, changed and not yet noted
    // in changes_.
    struct ColumnBlock {
        int left = -1;
        int right = -1;
        int top = 0;
        int bottom = 0;
    };
    mutable ColumnBlock columns_;
};

}  // namespace chess
