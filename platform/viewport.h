// Where the 640x350 picture goes in a window of any size: scaled to fit with
// its proportions kept, centred, the rest of the window left black. Two
// looks: square pixels, or the 4:3 picture of an EGA monitor, on which each
// pixel is 480/350 (about 1.37) times as tall as it is wide.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/screen.h"

namespace chess {

enum class PixelLook { Square, Monitor4x3 };

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

// The picture's shape on screen, in the units of a 1x picture: 640x350 for
// square pixels, 640x480 for the monitor's 4:3.
struct Shape {
    int w = 0;
    int h = 0;
};
constexpr Shape LookShape(PixelLook look) {
    return look == PixelLook::Square ? Shape{Screen::kWidth, Screen::kHeight}
                                     : Shape{Screen::kWidth, Screen::kWidth * 3 / 4};
}

// The largest rectangle of the look's shape that fits the window, centred.
// Empty for an empty window.
Rect FitPicture(int window_w, int window_h, PixelLook look);

// Which source pixel a destination pixel shows, sampling at the pixel's
// centre: destination dest of dest_len maps to a source pixel of src_len.
constexpr int SourceIndex(int dest, int dest_len, int src_len) {
    const auto i = (2 * std::int64_t{dest} + 1) * src_len / (2 * std::int64_t{dest_len});
    return static_cast<int>(i);
}

// A pixel of the 640x350 picture.
struct PicturePixel {
    int x = 0;
    int y = 0;
    bool operator==(const PicturePixel&) const = default;
};

// The picture pixel that window pixel (x, y) shows, in a window of
// window_w x window_h with the picture placed by FitPicture for look: the
// same pixel ScalePicture paints there. Nothing on the bars around the
// picture or outside the window.
std::optional<PicturePixel> PicturePixelAt(int x, int y, int window_w, int window_h,
                                           PixelLook look);

}  // namespace chess
