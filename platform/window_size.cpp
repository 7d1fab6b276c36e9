/*
 * Integer division counts the whole pictures that fit each way, and the smaller count scales both
 * sides.
 */
#include "platform/window_size.h"

#include <algorithm>

namespace chess {

Shape OpeningWindowSize(int usable_w, int usable_h, PixelLook look) {
    const Shape shape = LookShape(look);
    const int scale = std::max(1, std::min(usable_w / shape.w, usable_h / shape.h));
    return {shape.w * scale, shape.h * scale};
}

}  // namespace chess
