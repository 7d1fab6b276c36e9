#include "platform/sdl/icon.h"

#include <algorithm>
#include <cstddef>

#include "display/pieces.h"
#include "model/game_state.h"
#include "platform/palette.h"

namespace chess::sdl {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t Opaque(int colour) {
    return kOpaque | kEgaPaletteRgb[static_cast<std::size_t>(colour)];
}
constexpr std::uint32_t kDarkSquare = Opaque(DarkColour);
constexpr std::uint32_t kOutline = Opaque(OutlineColour);
constexpr std::uint32_t kWhitePiece = Opaque(WhiteCode);  // a side's code is its colour

}  // namespace

std::vector<std::uint32_t> KingIcon(int size) {
    size = std::max(size, 1);
    const auto count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    std::vector<std::uint32_t> pixels(count, kDarkSquare);
    const int border = std::max(1, size / 32);
    const int scale = std::max(1, (size - 2 * border) / (kSpriteSize + 2));
    const int offset = (size - kSpriteSize * scale) / 2;
    const auto at = [&](int x, int y) -> std::uint32_t& {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                      static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x < border || y < border || x >= size - border || y >= size - border) {
                at(x, y) = kOutline;
            }
        }
    }
    const Sprite& king = SpriteTable[static_cast<std::size_t>(King - 1)];
    for (int y = 0; y < kSpriteSize * scale; ++y) {
        for (int x = 0; x < kSpriteSize * scale; ++x) {
            const int px = offset + x;
            const int py = offset + y;
            if (px < 0 || py < 0 || px >= size || py >= size) continue;
            const auto row = static_cast<std::size_t>(y / scale);
            const auto column = static_cast<std::size_t>(x / scale);
            if (king[row][column] != 0) at(px, py) = kWhitePiece;
        }
    }
    return pixels;
}

}  // namespace chess::sdl
