/*
 * Places the picture in the window and inverts that placing for a window pixel. PicturePixelAt
 * calls FitPicture again for each query, so both agree without shared state.
 */
#include "platform/viewport.h"

#include <algorithm>
#include <cstdint>

namespace chess {

namespace {

// a * b / c rounded to the nearest whole number, for non-negative values.
constexpr int MulDivRound(int a, int b, int c) {
    // The product is formed in 64 bits, and adding c / 2 turns truncation into rounding.
    return static_cast<int>((std::int64_t{a} * b + c / 2) / c);
}

}  // namespace

Rect FitPicture(int window_w, int window_h, PixelLook look) {
    if (window_w <= 0 || window_h <= 0) return {};
    const Shape shape = LookShape(look);
    if (std::int64_t{window_w} * shape.h <= std::int64_t{window_h} * shape.w) {
        // The width limits here. A 1000x1000 window with square pixels gives h = 547 and y = 226;
        // the clamp keeps one row even in a sliver.
        const int h = std::clamp(MulDivRound(window_w, shape.h, shape.w), 1, window_h);
        return {0, (window_h - h) / 2, window_w, h};
    }
    const int w = std::clamp(MulDivRound(window_h, shape.w, shape.h), 1, window_w);
    return {(window_w - w) / 2, 0, w, window_h};
}

std::optional<PicturePixel> PicturePixelAt(int x, int y, int window_w, int window_h,
                                           PixelLook look) {
    const Rect rect = FitPicture(window_w, window_h, look);
    if (x < rect.x || x >= rect.x + rect.w || y < rect.y || y >= rect.y + rect.h) {
        return std::nullopt;
    }
    return PicturePixel{SourceIndex(x - rect.x, rect.w, Screen::kWidth),
                        SourceIndex(y - rect.y, rect.h, Screen::kHeight)};
}

}  // namespace chess
