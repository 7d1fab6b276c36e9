// What a window or a canvas shows of the picture: a copy of the picture it
// was last given, and what of a new picture differs from it, found by
// comparing the two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/screen.h"
#include "platform/viewport.h"

namespace chess {

// Rows first..first + count - 1 of the picture.
struct RowBand {
    int first = 0;
    int count = 0;
    bool operator==(const RowBand&) const = default;
};

class ShownPicture {
public:
    // Every pixel of now that differs from the picture shown (all of them
    // the first time and after Forget), as a few rectangles in picture
    // coordinates; now is the picture shown from then on. Only the pixels
    // where holds (a screen's changes since) are compared: nothing outside
    // them may differ. In each band of the screen's rows, side by side
    // words of eight pixels that differ make one rectangle, cut to the
    // pixels and rows that do (a cursor box's side is one pixel wide); one
    // over the same pixels as one of the band above that reaches down to it
    // grows that one. With more than max_areas of those, each run of bands
    // with changes is one rectangle around them; with more runs than that,
    // the one rectangle around all of them.
    std::vector<Rect> TakeChangedAreas(const Screen::Picture& now, const Screen::Changes& where,
                                       std::size_t max_areas = 16);

    // The band of rows that holds every row of now that differs from the
    // picture shown (every row the first time and after Forget), or nothing
    // when none does; RowChanged tells which rows of it did. now is the
    // picture shown from then on.
    std::optional<RowBand> TakeChangedRows(const Screen::Picture& now);
    bool RowChanged(int y) const { return changed_rows_[static_cast<std::size_t>(y)]; }

    // now is shown whole.
    void Show(const Screen::Picture& now);
    // What is shown is not known (a window surface made anew).
    void Forget() { known_ = false; }

private:
    // Not cleared: nothing is read from it before the first Take or Show
    // writes all of it, and clearing 224 KB is felt at the tab's start.
    Screen::Picture shown_;
    std::array<bool, Screen::kHeight> changed_rows_{};
    bool known_ = false;
    // Kept from call to call: a key's present allocates nothing.
    std::vector<std::size_t> open_;
    std::vector<std::size_t> next_open_;
};

// Areas to send to the screen: those whose surrounding rectangle is at
// most slack pixels larger than the two together become that one rectangle,
// until no two do. A moved cursor box is some thin rectangles around two
// squares; sent as one, the display draws it in one go.
std::vector<Rect> MergeNearAreas(std::vector<Rect> areas, std::int64_t slack);

}  // namespace chess
