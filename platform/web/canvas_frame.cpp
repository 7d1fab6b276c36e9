/*
 * Turns colour indices into RGBA bytes two pixels at a time. The constructor fills a table with
 * the eight bytes of each possible pair, and Update copies them from there into a frame kept
 * between calls. Rows that a call leaves out still hold what an earlier call wrote, so the first
 * call has to cover the whole picture, as it does with a null change record.
 */
#include "platform/web/canvas_frame.h"

#include <cstddef>
#include <cstring>

#include "platform/palette.h"

namespace chess::web {

CanvasFrame::CanvasFrame() {
    // Entry 0x21 is colour 1 on the left and colour 2 on the right.
    for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
        std::array<std::uint8_t, 2 * kBytesPerPixel> bytes{};
        for (std::size_t i = 0; i < 2; ++i) {
            const Rgb& colour = kEgaPalette[(pair >> (4 * i)) & 15];
            bytes[i * kBytesPerPixel + 0] = colour.red;
            bytes[i * kBytesPerPixel + 1] = colour.green;
            bytes[i * kBytesPerPixel + 2] = colour.blue;
            bytes[i * kBytesPerPixel + 3] = 255;
        }
        // Copying bytes keeps red first in memory, whatever the machine's byte order.
        std::memcpy(&pairs_[pair], bytes.data(), bytes.size());
    }
}

std::optional<RowRange> CanvasFrame::Update(const Screen::Picture& picture,
                                            const ChangeRecord* changes) {
    constexpr auto kWidth = static_cast<std::size_t>(Screen::kWidth);
    const std::optional<RowSpan> band =
        changes != nullptr ? changes->Rows() : RowSpan{0, Screen::kHeight};
    if (!band) return std::nullopt;
    for (int y = band->first; y < band->first + band->count; ++y) {
        // Unchanged rows inside the band are skipped, but the returned range still includes them.
        if (changes != nullptr && !changes->RowChanged(y)) continue;
        const std::uint8_t* in = picture.data() + y * kWidth;
        // Two pixels a table look-up and an eight-byte store, eight pixels
        // a turn of the loop: the whole first picture is converted while the
        // page waits for it, in freshly compiled wasm, where each turn costs.
        std::uint8_t* out = rgba_.data() + y * kWidth * kBytesPerPixel;
        const std::uint64_t* pairs = pairs_.data();
        static_assert(kWidth % 8 == 0);
        for (std::size_t x = 0; x < kWidth; x += 8, out += 8 * kBytesPerPixel) {
            const std::uint8_t* p = in + x;
            // The masks keep the index below 256 whatever the bytes hold: pixels 1 and 2 give 1 |
            // 2 << 4 = 33.
            const std::uint64_t* pair0 = pairs + ((p[0] & 15u) | (p[1] & 15u) << 4);
            const std::uint64_t* pair1 = pairs + ((p[2] & 15u) | (p[3] & 15u) << 4);
            const std::uint64_t* pair2 = pairs + ((p[4] & 15u) | (p[5] & 15u) << 4);
            const std::uint64_t* pair3 = pairs + ((p[6] & 15u) | (p[7] & 15u) << 4);
            std::memcpy(out, pair0, sizeof(std::uint64_t));
            std::memcpy(out + 8, pair1, sizeof(std::uint64_t));
            std::memcpy(out + 16, pair2, sizeof(std::uint64_t));
            std::memcpy(out + 24, pair3, sizeof(std::uint64_t));
        }
    }
    return RowRange{band->first, band->count};
}

}  // namespace chess::web
