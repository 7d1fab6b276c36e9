/*
 * Computes the icon pixel by pixel in row order. Each pixel is settled by the first test that
 * fits: frame, then King, then the dark ground. The colour picked is a palette number, which
 * Opaque turns into the stored value.
 */
#include "display/king_icon.h"

#include <cstddef>
#include <cstdint>

#include "display/pieces.h"
#include "model/game_state.h"
#include "platform/palette.h"

namespace chess {

namespace {

constexpr int kIconUnits = 32;
// (32 - 28) / 2 = 2: the King fills 2..29, so one dark pixel parts it from the frame at 0 and 31.
constexpr int kKingAt = (kIconUnits - kSpriteSize) / 2;

constexpr std::uint32_t Opaque(int colour) {
    return 0xFF000000u | kEgaPaletteRgb[static_cast<std::size_t>(colour)];
}

}  // namespace

IconPicture KingIconPicture() {
    IconPicture icon{kIconUnits, std::vector<std::uint32_t>(kIconUnits * kIconUnits)};
    const Sprite& king = SpriteTable[static_cast<std::size_t>(King - 1)];
    for (int y = 0; y < kIconUnits; ++y) {
        for (int x = 0; x < kIconUnits; ++x) {
            const bool frame = x == 0 || y == 0 || x == kIconUnits - 1 || y == kIconUnits - 1;
            const int kx = x - kKingAt;
            const int ky = y - kKingAt;
            // The range tests must come first: && stops there, so a negative kx or ky never
            // becomes a huge index.
            const bool on_king =
                kx >= 0 && ky >= 0 && kx < kSpriteSize && ky < kSpriteSize &&
                king[static_cast<std::size_t>(ky)][static_cast<std::size_t>(kx)] != 0;
            // A side's code is its colour.
            const int colour = frame ? OutlineColour : on_king ? WhiteCode : DarkColour;
            icon.pixels[static_cast<std::size_t>(y * kIconUnits + x)] = Opaque(colour);
        }
    }
    return icon;
}

}  // namespace chess
