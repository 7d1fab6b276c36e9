// The picture into a window's 32-bit pixels, at the place and size the
// viewport gives it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/screen.h"
#include "platform/viewport.h"

namespace chess {

// Paints the whole of a 32-bit-per-pixel buffer of width x height (pitch in
// pixels): the picture scaled into rect in the 16 colours of palette,
// everything outside rect in border.
//
// Scaling is sharp: each window pixel shows the picture pixels its own area
// covers, in proportion to how much of it each covers. A picture pixel thus
// becomes a block of the largest whole number of window pixels that fits,
// and only the window pixels that straddle the edge between two picture
// pixels blend them; at whole-number scales every picture pixel is an exact
// block, and at any scale each one-pixel line of the picture carries the
// same weight on screen. Colours blend channel by channel, byte by byte.
// Across an axis that shrinks the picture a window pixel shows the picture
// pixel at its centre instead.
void ScalePicture(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                  Rect rect, std::uint32_t border, std::uint32_t* pixels, int width, int height,
                  int pitch_pixels);

// The same as ScalePicture, but paints only the pixels of area (window
// coordinates, clipped to the buffer) and leaves the rest of the buffer as
// it was.
void ScalePictureArea(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                      Rect rect, std::uint32_t border, std::uint32_t* pixels, int width, int height,
                      int pitch_pixels, Rect area);

// The window pixels that show anything of the picture pixels in
// picture_area (picture coordinates), with the picture scaled into rect:
// what must be scaled again when those pixels change.
Rect WindowArea(Rect picture_area, Rect rect);

}  // namespace chess
