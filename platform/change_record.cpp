/*
 * Answers which picture rows changed and empties the record, going from band bits to column bits
 * so that untouched row bytes are skipped. This relies on each row bit having its column and band
 * bits set too, as Mark does.
 */
#include "platform/change_record.h"

#include <bit>

namespace chess {

namespace {

// The rows of band `b` with a change, as its bits.
std::uint8_t RowsOf(const ChangeRecord::Band& band) {
    std::uint8_t rows = 0;
    for (std::size_t word = 0; word < band.columns.size(); ++word) {
        if (band.columns[word] == 0) continue;
        std::uint64_t all = 0;
        for (std::size_t x = word * 64; x < word * 64 + 64; x += 8)
            all |= LoadWord(band.rows.data() + x);
        // Each byte of the word holds one column's row bits, so folding all eight gives the same
        // rows in either byte order.
        for (int shift = 0; shift < 64; shift += 8)
            rows |= static_cast<std::uint8_t>(all >> shift);
    }
    return rows;
}

}  // namespace

void ChangeRecord::Clear() {
    for (std::uint64_t left = bands; left != 0; left &= left - 1) {
        Band& changes = band[static_cast<std::size_t>(std::countr_zero(left))];
        for (std::size_t word = 0; word < changes.columns.size(); ++word) {
            // A zero word means its 64 row bytes are zero already.
            if (changes.columns[word] == 0) continue;
            changes.columns[word] = 0;
            std::memset(changes.rows.data() + word * 64, 0, 64);
        }
    }
    bands = 0;
}

bool ChangeRecord::RowChanged(int y) const {
    if (y < 0 || y >= kPictureHeight) return false;
    const int b = y / kBandRows;
    if ((bands >> b & 1) == 0) return false;
    return (RowsOf(band[static_cast<std::size_t>(b)]) >> (y % kBandRows) & 1) != 0;
}

std::optional<RowSpan> ChangeRecord::Rows() const {
    // countr_zero(0) is 64, which would index past the last band.
    if (bands == 0) return std::nullopt;
    const int first_band = std::countr_zero(bands);
    const int last_band = 63 - std::countl_zero(bands);
    const auto first_rows = RowsOf(band[static_cast<std::size_t>(first_band)]);
    const auto last_rows = RowsOf(band[static_cast<std::size_t>(last_band)]);
    const int first = first_band * kBandRows + std::countr_zero(first_rows);
    // With rows 3 and 5 of band 2 changed, first is 16 + 3 = 19, last is 16 + 7 - 2 = 21, and the
    // count is 3.
    const int last = last_band * kBandRows + 7 - std::countl_zero(last_rows);
    return RowSpan{first, last - first + 1};
}

}  // namespace chess
