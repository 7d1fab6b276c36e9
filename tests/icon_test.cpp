// The icon at the sizes desktops ask for, against a downscale of the King's
// picture worked out here another way: the icon's picture sampled on a grid
// fine enough that every icon pixel is a whole number of cells, averaged in
// floating point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "display/king_icon.h"
#include "display/pieces.h"
#include "model/game_state.h"
#include "platform/icon.h"
#include "platform/palette.h"

namespace chess {
namespace {

// The icon's picture as a 32-unit square: a black frame one unit wide, the
// dark square inside, the King's 28x28 picture two units in.
std::uint32_t IconColourAt(int ux, int uy) {
    const auto rgb = [](int colour) {
        return 0xFF000000u | kEgaPaletteRgb[static_cast<std::size_t>(colour)];
    };
    if (ux == 0 || uy == 0 || ux == 31 || uy == 31) return rgb(OutlineColour);
    const int kx = ux - 2;
    const int ky = uy - 2;
    const Sprite& king = SpriteTable[static_cast<std::size_t>(King - 1)];
    if (kx >= 0 && ky >= 0 && kx < 28 && ky < 28 &&
        king[static_cast<std::size_t>(ky)][static_cast<std::size_t>(kx)] != 0) {
        return rgb(WhiteCode);
    }
    return rgb(DarkColour);
}

std::uint32_t ReferencePixel(int size, int x, int y) {
    const int fine = std::lcm(32, size);
    const int cells = fine / size;  // fine cells across one icon pixel
    double sums[4] = {};
    for (int fy = y * cells; fy < (y + 1) * cells; ++fy) {
        for (int fx = x * cells; fx < (x + 1) * cells; ++fx) {
            const std::uint32_t colour = IconColourAt(fx * 32 / fine, fy * 32 / fine);
            for (int c = 0; c < 4; ++c)
                sums[c] += static_cast<double>((colour >> (8 * c)) & 0xFF);
        }
    }
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) {
        const double mean = sums[c] / (static_cast<double>(cells) * cells);
        pixel |= static_cast<std::uint32_t>(std::floor(mean + 0.5)) << (8 * c);
    }
    return pixel;
}

TEST(IconTest, EverySizeIsTheKingsPictureScaledByAreaAveraging) {
    const IconPicture picture = KingIconPicture();
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        const IconPicture icon = ScaleIcon(picture, size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size * size));
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t want = ReferencePixel(size, x, y);
                const std::uint32_t got = icon.pixels[static_cast<std::size_t>(y * size + x)];
                if (got != want && ++differing <= 3) {
                    ADD_FAILURE() << size << "x" << size << " at (" << x << ", " << y
                                  << "): " << std::hex << got << ", not " << want;
                }
            }
        }
        EXPECT_EQ(differing, 0) << size << "x" << size;
    }
}

// At 16x16 the King is there whole: the picture's top row of the King and
// its foot both reach the icon, not only the middle of it.
TEST(IconTest, TheSmallestIconHoldsTheWholeKingWithItsMargin) {
    const IconPicture icon = ScaleIcon(KingIconPicture(), 16);
    const auto at = [&](int x, int y) { return icon.pixels[static_cast<std::size_t>(y * 16 + x)]; };
    const std::uint32_t dark = 0xFF000000u | kEgaPaletteRgb[DarkColour];
    const std::uint32_t king = 0xFF000000u | kEgaPaletteRgb[WhiteCode];
    int king_rows = 0;
    for (int y = 0; y < 16; ++y) {
        bool any = false;
        for (int x = 0; x < 16; ++x)
            any = any || at(x, y) == king;
        king_rows += any ? 1 : 0;
    }
    EXPECT_GE(king_rows, 12);
    // The frame and the margin: the outermost ring is neither the King nor
    // the square, and the ring inside it the square itself somewhere.
    EXPECT_NE(at(0, 8), king);
    EXPECT_NE(at(0, 8), dark);
    EXPECT_EQ(at(1, 1), dark);
}

TEST(IconTest, WholeMultiplesAreExactBlocksAndAnEmptyPictureScalesToBlack) {
    const IconPicture picture{2, {0xFF000000u, 0xFFFFFFFFu, 0xFF102030u, 0x80FF0000u}};
    const IconPicture big = ScaleIcon(picture, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(big.pixels[static_cast<std::size_t>(y * 6 + x)],
                      picture.pixels[static_cast<std::size_t>((y / 3) * 2 + x / 3)])
                << x << ", " << y;
        }
    }
    // One pixel for all four: each channel the rounded mean, alpha too.
    EXPECT_EQ(ScaleIcon(picture, 1).pixels.front(), 0xDF84484Cu);
    const IconPicture none = ScaleIcon(IconPicture{}, 4);
    EXPECT_EQ(none.pixels, std::vector<std::uint32_t>(16, 0u));
}

}  // namespace
}  // namespace chess
