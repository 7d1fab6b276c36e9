#include "platform/viewport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace chess {
namespace {

struct FitCase {
    int window_w;
    int window_h;
    PixelLook look;
    Rect expected;
};

TEST(FitPictureTest, FillsTheWindowKeepingTheLooksProportions) {
    constexpr auto kSquare = PixelLook::Square;
    constexpr auto k4x3 = PixelLook::Monitor4x3;
    const FitCase cases[] = {
        {640, 350, kSquare, {0, 0, 640, 350}},
        {1280, 700, kSquare, {0, 0, 1280, 700}},
        // Too tall: bars above and below; 1000 * 350 / 640 = 546.9.
        {1000, 800, kSquare, {0, 126, 1000, 547}},
        {1920, 1080, kSquare, {0, 15, 1920, 1050}},
        {640, 480, k4x3, {0, 0, 640, 480}},
        {1280, 960, k4x3, {0, 0, 1280, 960}},
        // Too wide: bars left and right; 700 * 640 / 480 = 933.3.
        {1280, 700, k4x3, {173, 0, 933, 700}},
        {1920, 1080, k4x3, {240, 0, 1440, 1080}},
        // The look changes the picture, not the window.
        {640, 350, k4x3, {86, 0, 467, 350}},
        // A sliver of a window still gets a pixel, never a negative size.
        {1, 1000, kSquare, {0, 499, 1, 1}},
        {0, 350, kSquare, {}},
        {640, -1, kSquare, {}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitPicture(c.window_w, c.window_h, c.look), c.expected)
            << c.window_w << "x" << c.window_h << " look " << static_cast<int>(c.look);
    }
}

TEST(FitPictureTest, MonitorPixelsAreAboutOnePointThreeSevenTimesTallerThanWide) {
    const Rect rect = FitPicture(1600, 1200, PixelLook::Monitor4x3);
    const double pixel_w = rect.w / 640.0;
    const double pixel_h = rect.h / 350.0;
    EXPECT_NEAR(pixel_h / pixel_w, 1.371, 0.001);
    const Rect square = FitPicture(1600, 1200, PixelLook::Square);
    EXPECT_NEAR((square.h / 350.0) / (square.w / 640.0), 1.0, 0.002);
}

TEST(DefaultWindowSizeTest, WholeScaleThatFitsTheDesktop) {
    struct Case {
        int desktop_w;
        int desktop_h;
        PixelLook look;
        int w;
        int h;
    };
    const Case cases[] = {
        {1920, 1080, PixelLook::Square, 1280, 700},
        {1920, 1080, PixelLook::Monitor4x3, 1280, 960},
        {1366, 768, PixelLook::Square, 640, 350},
        {3840, 2160, PixelLook::Square, 3200, 1750},
        {3840, 2160, PixelLook::Monitor4x3, 2560, 1920},
        // Smaller than the picture itself: still 1x, the window manager
        // may shrink it.
        {600, 300, PixelLook::Square, 640, 350},
    };
    for (const Case& c : cases) {
        const Shape size = DefaultWindowSize(c.desktop_w, c.desktop_h, c.look);
        EXPECT_EQ(size.w, c.w) << c.desktop_w << "x" << c.desktop_h;
        EXPECT_EQ(size.h, c.h) << c.desktop_w << "x" << c.desktop_h;
    }
}

TEST(SourceIndexTest, SamplesAtPixelCentres) {
    EXPECT_EQ(SourceIndex(0, 1280, 640), 0);
    EXPECT_EQ(SourceIndex(1, 1280, 640), 0);
    EXPECT_EQ(SourceIndex(2, 1280, 640), 1);
    EXPECT_EQ(SourceIndex(1279, 1280, 640), 639);
    EXPECT_EQ(SourceIndex(0, 320, 640), 1);
    EXPECT_EQ(SourceIndex(319, 320, 640), 639);
}

// Sampling the scaled picture back at the centres of its source pixels must
// give every source pixel back: what a screenshot comparison relies on.
TEST(SourceIndexTest, EnlargingShowsEverySourcePixelAndSamplesBackExactly) {
    for (const int dest_len : {350, 481, 547, 700, 933, 960, 1050, 1750}) {
        int previous = -1;
        for (int d = 0; d < dest_len; ++d) {
            const int s = SourceIndex(d, dest_len, 350);
            ASSERT_TRUE(s == previous || s == previous + 1) << dest_len << " at " << d;
            previous = s;
        }
        EXPECT_EQ(previous, 349) << dest_len;
        for (int s = 0; s < 350; ++s) {
            const int d = SourceIndex(s, 350, dest_len);
            EXPECT_EQ(SourceIndex(d, dest_len, 350), s) << dest_len << " row " << s;
        }
    }
}

class ScalePictureTest : public ::testing::Test {
protected:
    ScalePictureTest() {
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            palette_[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x111111u);
        }
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                picture_[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
            }
        }
    }

    std::uint32_t Expected(int x, int y) const {
        const int sx = SourceIndex(x, Screen::kWidth, Screen::kWidth);
        const int sy = SourceIndex(y, Screen::kHeight, Screen::kHeight);
        return palette_[picture_[static_cast<std::size_t>(sy * Screen::kWidth + sx)]];
    }

    std::array<std::uint32_t, 16> palette_{};
    Screen::Picture picture_{};
    static constexpr std::uint32_t kBorder = 0xDEADBEEF;
    static constexpr std::uint32_t kPadding = 0x12345678;
};

TEST_F(ScalePictureTest, LetterboxedPictureIsNearestNeighbourAndPaddingUntouched) {
    constexpr int kW = 1000;
    constexpr int kH = 800;
    constexpr int kPitch = kW + 24;
    const Rect rect = FitPicture(kW, kH, PixelLook::Square);
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kPitch * kH), kPadding);
    ScalePicture(picture_, palette_, rect, kBorder, buffer.data(), kW, kH, kPitch);
    int mismatches = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const std::uint32_t got = buffer[static_cast<std::size_t>(y * kPitch + x)];
            std::uint32_t want = kPadding;
            if (x < kW) {
                const bool inside = y >= rect.y && y < rect.y + rect.h;
                want = inside
                           ? palette_[picture_[static_cast<std::size_t>(
                                 SourceIndex(y - rect.y, rect.h, Screen::kHeight) * Screen::kWidth +
                                 SourceIndex(x - rect.x, rect.w, Screen::kWidth))]]
                           : kBorder;
            }
            if (got != want) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScalePictureTest, MonitorLookScaledBackGivesThePictureExactly) {
    constexpr int kW = 1280;
    constexpr int kH = 960;
    const Rect rect = FitPicture(kW, kH, PixelLook::Monitor4x3);
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kW * kH), 0);
    ScalePicture(picture_, palette_, rect, kBorder, buffer.data(), kW, kH, kW);
    int mismatches = 0;
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const int dx = SourceIndex(x, Screen::kWidth, kW);
            const int dy = SourceIndex(y, Screen::kHeight, kH);
            if (buffer[static_cast<std::size_t>(dy * kW + dx)] != Expected(x, y)) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScalePictureTest, PictureWiderThanTheBufferIsClipped) {
    constexpr int kW = 100;
    constexpr int kH = 50;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kW * kH), kPadding);
    ScalePicture(picture_, palette_, {-20, -10, 640, 350}, kBorder, buffer.data(), kW, kH, kW);
    EXPECT_EQ(buffer[0], Expected(20, 10));
    EXPECT_EQ(buffer[static_cast<std::size_t>(kW * kH - 1)], Expected(20 + kW - 1, 10 + kH - 1));
}

// A window pixel names the picture pixel the scaled picture shows there:
// every window pixel of every size and look, checked against what
// ScalePicture paints (a picture whose colours spell out their position).
TEST_F(ScalePictureTest, WindowPixelNamesThePicturePixelShownThere) {
    struct Case {
        int w;
        int h;
        PixelLook look;
    };
    const Case cases[] = {
        {640, 350, PixelLook::Square},      {1280, 700, PixelLook::Square},
        {1000, 800, PixelLook::Square},     {1920, 1080, PixelLook::Square},
        {1280, 960, PixelLook::Monitor4x3}, {1280, 700, PixelLook::Monitor4x3},
        {640, 350, PixelLook::Monitor4x3},  {333, 777, PixelLook::Monitor4x3},
    };
    for (const Case& c : cases) {
        const Rect rect = FitPicture(c.w, c.h, c.look);
        std::vector<std::uint32_t> xs(static_cast<std::size_t>(c.w * c.h));
        std::vector<std::uint32_t> ys(xs.size());
        // Two pictures: one coloured by column, one by row, 16 at a time.
        Screen::Picture by_x{};
        Screen::Picture by_y{};
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                by_x[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>(x % 16);
                by_y[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>(y % 16);
            }
        }
        ScalePicture(by_x, palette_, rect, kBorder, xs.data(), c.w, c.h, c.w);
        ScalePicture(by_y, palette_, rect, kBorder, ys.data(), c.w, c.h, c.w);
        int mismatches = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const auto at = static_cast<std::size_t>(y * c.w + x);
                const std::optional<PicturePixel> pixel = PicturePixelAt(x, y, c.w, c.h, c.look);
                if (xs[at] == kBorder) {
                    if (pixel.has_value()) ++mismatches;
                    continue;
                }
                if (!pixel || pixel->x < 0 || pixel->x >= Screen::kWidth || pixel->y < 0 ||
                    pixel->y >= Screen::kHeight ||
                    xs[at] != palette_[static_cast<std::size_t>(pixel->x % 16)] ||
                    ys[at] != palette_[static_cast<std::size_t>(pixel->y % 16)]) {
                    ++mismatches;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << c.w << "x" << c.h << " look " << static_cast<int>(c.look);
    }
}

TEST(PicturePixelAtTest, CornersBarsAndOutsideTheWindow) {
    struct Case {
        int x;
        int y;
        int w;
        int h;
        PixelLook look;
        std::optional<PicturePixel> pixel;
    };
    const Case cases[] = {
        {0, 0, 640, 350, PixelLook::Square, PicturePixel{0, 0}},
        {639, 349, 640, 350, PixelLook::Square, PicturePixel{639, 349}},
        {1279, 699, 1280, 700, PixelLook::Square, PicturePixel{639, 349}},
        {2, 3, 1280, 700, PixelLook::Square, PicturePixel{1, 1}},
        // 4:3 at 1280x960: rows are 960/350 = 2.74 window pixels tall.
        {0, 959, 1280, 960, PixelLook::Monitor4x3, PicturePixel{0, 349}},
        {640, 480, 1280, 960, PixelLook::Monitor4x3, PicturePixel{320, 175}},
        // Bars: 1000x800 has 126 rows above the picture, 1280x700 in 4:3
        // has 173 columns left of it.
        {500, 125, 1000, 800, PixelLook::Square, std::nullopt},
        {500, 126, 1000, 800, PixelLook::Square, PicturePixel{320, 0}},
        {500, 673, 1000, 800, PixelLook::Square, std::nullopt},
        {172, 350, 1280, 700, PixelLook::Monitor4x3, std::nullopt},
        {173, 350, 1280, 700, PixelLook::Monitor4x3, PicturePixel{0, 175}},
        {1106, 350, 1280, 700, PixelLook::Monitor4x3, std::nullopt},
        // Outside the window, and no window at all.
        {-1, 10, 640, 350, PixelLook::Square, std::nullopt},
        {10, -1, 640, 350, PixelLook::Square, std::nullopt},
        {640, 10, 640, 350, PixelLook::Square, std::nullopt},
        {10, 350, 640, 350, PixelLook::Square, std::nullopt},
        {0, 0, 0, 0, PixelLook::Square, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PicturePixelAt(c.x, c.y, c.w, c.h, c.look), c.pixel)
            << "(" << c.x << ", " << c.y << ") in " << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace chess
