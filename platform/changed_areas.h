// What a window draws again after the game drew: the screen's changes as a
// few rectangles, and those sent to the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/viewport.h"

namespace chess {

// The changed pixels of the picture as a few rectangles in picture
// coordinates: in each band of rows, each run of side by side columns
// changed in the same rows is one, from the first of those rows to the
// last; one over the same columns as one of the band above that reaches
// down to it grows that one (a cursor box's side is one rectangle a pixel
// wide, its top and bottom rows one a pixel high). With more than
// max_areas of those, each run of bands with changes is one rectangle
// around them; with more runs than that, the one rectangle around all.
std::vector<Rect> ChangedAreas(const Screen::Changes& changes, std::size_t max_areas = 16);

// Areas to send to the screen: those whose surrounding rectangle is at
// most slack pixels larger than the two together become that one rectangle,
// until no two do. A moved cursor box is some thin rectangles around two
// squares; sent as one, the display draws it in one go.
std::vector<Rect> MergeNearAreas(std::vector<Rect> areas, std::int64_t slack);

}  // namespace chess
