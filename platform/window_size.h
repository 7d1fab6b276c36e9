// The size the desktop window opens at.
#pragma once

#include "platform/viewport.h"

namespace chess {

// The largest whole multiple of the look's picture (640x350, or 640x480 in
// the 4:3 look) that fits the usable area of the display, the part its
// panels leave free; the 1x size on a display smaller than that.
Shape OpeningWindowSize(int usable_w, int usable_h, PixelLook look);

}  // namespace chess
