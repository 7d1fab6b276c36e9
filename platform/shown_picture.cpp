/*
 * Compares each row with the copy kept from the call before, and copies only those that differ.
 */
#include "platform/shown_picture.h"

#include <cstring>

namespace chess {

std::optional<RowBand> ShownPicture::TakeChangedRows(const Screen::Picture& now) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const std::uint8_t* from = now.data() + y * Screen::kWidth;
        std::uint8_t* shown = shown_.data() + y * Screen::kWidth;
        // Until the first call has filled the copy, known_ keeps memcmp from reading it.
        const bool changed = !known_ || std::memcmp(from, shown, Screen::kWidth) != 0;
        changed_rows_[static_cast<std::size_t>(y)] = changed;
        if (!changed) continue;
        if (first < 0) first = y;
        last = y;
        std::memcpy(shown, from, Screen::kWidth);
    }
    known_ = true;
    if (first < 0) return std::nullopt;
    // Changes in rows 3 and 7 alone give {3, 5}, with the unchanged rows 4 to 6 inside.
    return RowBand{first, last - first + 1};
}

}  // namespace chess
