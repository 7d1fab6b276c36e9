// Where the 640x350 picture goes in a window of any size: scaled to fit with
// its proportions kept, centred, the rest of the window left black. Two
// looks: square pixels, or the 4:3 picture of an EGA monitor, on which each
// pixel is 480/350 (about 1.37) times as tall as it is wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// The window size of a whole-number scale of the picture that fits the
// usable desktop area, at least the 1x size.
Shape DefaultWindowSize(int desktop_w, int desktop_h, PixelLook look);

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

// The changed pixels of the picture as a few rectangles in picture
// coordinates: rows with the same changed cells make a band, and each run of
// changed cells in it one rectangle; each strip of changed columns is one
// rectangle too. With more than max_areas of those, each
// run of changed rows is one rectangle as wide as the changes in it; with
// more runs than that, the one rectangle around all of them.
std::vector<Rect> ChangedAreas(const Screen::Changes& changes, std::size_t max_areas = 16);

// Areas to send to the screen: those whose surrounding rectangle is at
// most slack pixels larger than the two together become that one rectangle,
// until no two do. A moved cursor box is some thin rectangles around two
// squares; sent as one, the display draws it in one go.
std::vector<Rect> MergeNearAreas(std::vector<Rect> areas, std::int64_t slack);

}  // namespace chess
