// What the tab's canvas shows of the picture: a copy of the picture it was
// last given, and which rows of a new picture differ from it, found by
// comparing the two.
#pragma once

#include <array>
#include <optional>

#include "platform/screen.h"

namespace chess {

// Rows first..first + count - 1 of the picture.
struct RowBand {
    int first = 0;
    int count = 0;
    bool operator==(const RowBand&) const = default;
};

class ShownPicture {
public:
    // The band of rows that holds every row of now that differs from the
    // picture shown (every row the first time), or nothing when none does;
    // RowChanged tells which rows of it did. now is the picture shown from
    // then on.
    std::optional<RowBand> TakeChangedRows(const Screen::Picture& now);
    bool RowChanged(int y) const { return changed_rows_[static_cast<std::size_t>(y)]; }

private:
    // Not cleared: nothing is read from it before the first Take writes all
    // of it, and clearing 224 KB is felt at the tab's start.
    Screen::Picture shown_;
    std::array<bool, Screen::kHeight> changed_rows_{};
    bool known_ = false;
};

}  // namespace chess
