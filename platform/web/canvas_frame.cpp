#include "platform/web/canvas_frame.h"

#include <algorithm>
#include <cstddef>

#include "platform/palette.h"

namespace chess::web {

std::optional<RowRange> CanvasFrame::Update(const Screen::Picture& picture) {
    constexpr auto kWidth = static_cast<std::size_t>(Screen::kWidth);
    int first = -1;
    int last = -1;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const auto begin = picture.begin() + static_cast<std::ptrdiff_t>(y * kWidth);
        const auto shown = shown_.begin() + static_cast<std::ptrdiff_t>(y * kWidth);
        if (!first_ && std::equal(begin, begin + Screen::kWidth, shown)) continue;
        if (first < 0) first = y;
        last = y;
        std::copy(begin, begin + Screen::kWidth, shown);
        std::uint8_t* out = rgba_.data() + y * kWidth * kBytesPerPixel;
        for (std::size_t x = 0; x < kWidth; ++x) {
            const Rgb& colour = kEgaPalette[begin[static_cast<std::ptrdiff_t>(x)] & 15];
            out[0] = colour.red;
            out[1] = colour.green;
            out[2] = colour.blue;
            out[3] = 255;
            out += kBytesPerPixel;
        }
    }
    first_ = false;
    if (first < 0) return std::nullopt;
    return RowRange{first, last - first + 1};
}

}  // namespace chess::web
