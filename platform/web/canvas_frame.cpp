#include "platform/web/canvas_frame.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/palette.h"

namespace chess::web {

CanvasFrame::CanvasFrame() {
    for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
        std::array<std::uint8_t, 2 * kBytesPerPixel> bytes{};
        for (std::size_t i = 0; i < 2; ++i) {
            const Rgb& colour = kEgaPalette[(pair >> (4 * i)) & 15];
            bytes[i * kBytesPerPixel + 0] = colour.red;
            bytes[i * kBytesPerPixel + 1] = colour.green;
            bytes[i * kBytesPerPixel + 2] = colour.blue;
            bytes[i * kBytesPerPixel + 3] = 255;
        }
        std::memcpy(&pairs_[pair], bytes.data(), bytes.size());
    }
}

std::optional<RowRange> CanvasFrame::Update(const Screen::Picture& picture) {
    constexpr auto kWidth = static_cast<std::size_t>(Screen::kWidth);
    int first = -1;
    int last = -1;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const std::uint8_t* in = picture.data() + y * kWidth;
        std::uint8_t* shown = shown_.data() + y * kWidth;
        if (!first_ && std::equal(in, in + kWidth, shown)) continue;
        if (first < 0) first = y;
        last = y;
        std::memcpy(shown, in, kWidth);
        // Two pixels a step, one table look-up and one eight-byte store:
        // the whole first picture is converted while the page waits for it.
        std::uint8_t* out = rgba_.data() + y * kWidth * kBytesPerPixel;
        const std::uint64_t* pairs = pairs_.data();
        for (std::size_t x = 0; x < kWidth; x += 2, out += 2 * kBytesPerPixel) {
            const unsigned pair = (in[x] & 15u) | (in[x + 1] & 15u) << 4;
            std::memcpy(out, pairs + pair, sizeof(std::uint64_t));
        }
    }
    first_ = false;
    if (first < 0) return std::nullopt;
    return RowRange{first, last - first + 1};
}

}  // namespace chess::web
