// What changed of the picture since a backend last showed it: the one record
// the screen keeps as it is drawn on, and the window and the tab read to
// send only what changed. A pixel painted in the colour it had is no change.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace chess {

// The picture's size in pixels.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 350;

// Eight bytes from p, as one word.
inline std::uint64_t LoadWord(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

// Rows first..first + count - 1 of the picture.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool operator==(const RowSpan&) const = default;
};

// A bit for each changed pixel, in bands of kBandRows rows (the last one
// short). Pixel (x, y) is bit y % kBandRows of byte x of rows in band
// y / kBandRows; bit x % 64 of word x / 64 of the band's columns is set for
// each column with a bit (and may be for one between two changed pixels of a
// horizontal line), and bit b of bands for each band with any.
struct ChangeRecord {
    static constexpr int kBandRows = 8;
    static constexpr int kBands = (kPictureHeight + kBandRows - 1) / kBandRows;
    static_assert(kBands <= 64);

    struct Band {
        std::array<std::uint64_t, kPictureWidth / 64> columns{};
        std::array<std::uint8_t, kPictureWidth> rows{};
    };

    std::uint64_t bands = 0;
    std::array<Band, kBands> band{};

    // Pixels of column x, in the rows of band `b` the bits of `rows` say,
    // changed.
    void Mark(int x, int b, std::uint8_t rows) {
        Band& changes = band[static_cast<std::size_t>(b)];
        changes.rows[static_cast<std::size_t>(x)] |= rows;
        changes.columns[static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
        bands |= std::uint64_t{1} << b;
    }
    bool empty() const { return bands == 0; }
    // Nothing changed: the record is empty again (only the columns marked
    // are cleared).
    void Clear();

    // Whether any pixel of row y changed.
    bool RowChanged(int y) const;
    // The rows from the first changed one to the last, or nothing.
    std::optional<RowSpan> Rows() const;
};

}  // namespace chess
