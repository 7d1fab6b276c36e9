/*
 * Checks how the 640 x 350 picture gets into a window of another size and how window pixels lead
 * back to it. FitPicture places the picture, ScalePicture and ScalePictureArea paint it,
 * WindowArea maps a picture area to the window, and PicturePixelAt maps a window pixel to the
 * picture; SourceIndex is the centre-sampling rule many expected values rest on. Painting tests
 * fill a buffer and compare it with colours worked out separately, often counting mismatches so
 * that a wrong scale gives a few failures rather than thousands. The last test merges changed
 * areas that lie near each other.
 */
#include "platform/viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/changed_areas.h"
#include "platform/scaler.h"

namespace chess {
namespace {

struct FitCase {
    int window_w;
    int window_h;
    PixelLook look;
    Rect expected;
};

// The side that fits is filled, the other is rounded to the nearest pixel, and the bars share what
// remains, the odd pixel going below or to the right. For 1000 x 800 the height 546.9 becomes 547
// and the top bar (800 - 547) / 2 = 126, leaving 127 below. At 640 x 350 in the 4:3 look the width
// is 350 * 640 / 480 = 466.7, so 467, with 86 columns to its left. A window without width or
// height gives the empty rectangle.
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

// The 4:3 picture fills 1600 x 1200, so a pixel is 2.5 wide and 3.43 tall, a ratio of 1.371. In
// the square look the picture is 1600 x 875, which is 2.5 both ways.
TEST(FitPictureTest, MonitorPixelsAreAboutOnePointThreeSevenTimesTallerThanWide) {
    const Rect rect = FitPicture(1600, 1200, PixelLook::Monitor4x3);
    const double pixel_w = rect.w / 640.0;
    const double pixel_h = rect.h / 350.0;
    EXPECT_NEAR(pixel_h / pixel_w, 1.371, 0.001);
    const Rect square = FitPicture(1600, 1200, PixelLook::Square);
    EXPECT_NEAR((square.h / 350.0) / (square.w / 640.0), 1.0, 0.002);
}

// The index is the source pixel under the centre of the destination pixel. Doubling the width,
// pixel 1 has its centre at 1.5 / 2 = 0.75, still source 0, and pixel 2 at 1.25, source 1. Halving
// it, pixel 0 has its centre at 0.5 * 2 = 1, so source 0 is passed over.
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
    // None of these lengths is below 350: when shrinking, the index would have to skip source
    // rows. Steps of at most one that end at 349 show that no row is left out.
    for (const int dest_len : {350, 481, 547, 700, 933, 960, 1050, 1750}) {
        int previous = -1;
        for (int d = 0; d < dest_len; ++d) {
            const int s = SourceIndex(d, dest_len, 350);
            ASSERT_TRUE(s == previous || s == previous + 1) << dest_len << " at " << d;
            previous = s;
        }
        EXPECT_EQ(previous, 349) << dest_len;
        for (int s = 0; s < 350; ++s) {
            // The swapped lengths give the window row under the centre of source row s. At 700
            // rows, s = 0 leads to d = 1, whose own centre lies at 0.75, back in row 0.
            const int d = SourceIndex(s, 350, dest_len);
            EXPECT_EQ(SourceIndex(d, dest_len, 350), s) << dest_len << " row " << s;
        }
    }
}

class ScalePictureTest : public ::testing::Test {
protected:
    ScalePictureTest() {
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            // Colour i is an opaque grey with 17 * i in each of its three low channels, so one
            // byte is enough to tell which colour was painted.
            palette_[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x111111u);
        }
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                // One step right changes the colour by 7 and one step down by 3, modulo 16, so a
                // picture shifted by a single pixel along either axis does not match.
                picture_[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
            }
        }
    }

    std::uint32_t Expected(int x, int y) const {
        // With equal lengths SourceIndex returns its argument, so this is simply the colour of
        // picture pixel (x, y), which must lie inside the picture.
        const int sx = SourceIndex(x, Screen::kWidth, Screen::kWidth);
        const int sy = SourceIndex(y, Screen::kHeight, Screen::kHeight);
        return palette_[picture_[static_cast<std::size_t>(sy * Screen::kWidth + sx)]];
    }

    std::array<std::uint32_t, 16> palette_{};
    Screen::Picture picture_{};
    // Neither value has the 0xFF top byte of the palette's colours, so border and padding cannot
    // be taken for a painted or blended picture pixel.
    static constexpr std::uint32_t kBorder = 0xDEADBEEF;
    static constexpr std::uint32_t kPadding = 0x12345678;
};

// What a window pixel should show, worked out the long way: the picture
// pixels its area covers, each by the share of the area it covers, channel
// by channel; across an axis that shrinks, the pixel at the centre.
class SharpReference {
public:
    // Keeps a reference to the picture and a view of the palette, so both must outlive this
    // object.
    SharpReference(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                   Rect rect)
        : picture_(picture), palette_(palette), rect_(rect) {}

    // The shares of each axis add up to 1, so multiplying them gives weights that also add up to 1
    // and a plain area stays its own colour. The point must lie inside rect_; bars are not handled
    // here.
    std::array<double, 4> At(int x, int y) const {
        std::array<double, 4> channels{};
        for (const auto& [sx, wx] : Shares(x - rect_.x, rect_.w, Screen::kWidth)) {
            for (const auto& [sy, wy] : Shares(y - rect_.y, rect_.h, Screen::kHeight)) {
                const std::uint32_t colour =
                    palette_[picture_[static_cast<std::size_t>(sy * Screen::kWidth + sx)]];
                for (int c = 0; c < 4; ++c) {
                    channels[static_cast<std::size_t>(c)] +=
                        wx * wy * static_cast<double>((colour >> (8 * c)) & 0xFFu);
                }
            }
        }
        return channels;
    }

private:
    static std::vector<std::pair<int, double>> Shares(int dest, int dest_len, int src_len) {
        if (dest_len < src_len) return {{SourceIndex(dest, dest_len, src_len), 1.0}};
        // The stretch of source that the window pixel covers, in source pixels. Going from 640 to
        // 1000, pixel 1 covers 0.64 to 1.28: 0.36 of source 0 and 0.28 of source 1, which divided
        // by 0.64 gives shares of 0.5625 and 0.4375.
        const double from = static_cast<double>(dest) * src_len / dest_len;
        const double to = static_cast<double>(dest + 1) * src_len / dest_len;
        std::vector<std::pair<int, double>> shares;
        // The second condition keeps a rounding error in the last pixel's end from reaching past
        // the source.
        for (int s = static_cast<int>(from); s < to && s < src_len; ++s) {
            const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
            if (covered > 0) shares.emplace_back(s, covered / (to - from));
        }
        return shares;
    }

    const Screen::Picture& picture_;
    std::span<const std::uint32_t, 16> palette_;
    Rect rect_;
};

// Every pixel of the buffer against the long way: the picture sharp-scaled
// within two steps of a channel (one rounding across, one down), the bars in the border colour, the
// padding past the width untouched.
TEST_F(ScalePictureTest, EveryWindowPixelShowsThePicturePixelsItCovers) {
    struct Case {
        int w;
        int h;
        PixelLook look;
    };
    const Case cases[] = {
        {1000, 800, PixelLook::Square},      // 1.5625 both ways, bars above and below
        {1280, 960, PixelLook::Monitor4x3},  // 2 across, 2.74 down
        {777, 555, PixelLook::Monitor4x3},   // bars beside, odd scales
        {640, 350, PixelLook::Monitor4x3},   // shrunk across
    };
    for (const Case& c : cases) {
        // The rows lie 24 pixels further apart than the window is wide, so a painter that mixes up
        // pitch and width, or writes past the right edge, disturbs the padding.
        const int pitch = c.w + 24;
        const Rect rect = FitPicture(c.w, c.h, c.look);
        std::vector<std::uint32_t> buffer(static_cast<std::size_t>(pitch * c.h), kPadding);
        ScalePicture(picture_, palette_, rect, kBorder, buffer.data(), c.w, c.h, pitch);
        const SharpReference reference(picture_, palette_, rect);
        int mismatches = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < pitch; ++x) {
                const std::uint32_t got = buffer[static_cast<std::size_t>(y * pitch + x)];
                const bool inside =
                    x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
                // The padding is tested for first, because it also runs beside the rows of the
                // bars, where the border colour must stop at the width.
                if (x >= c.w || !inside) {
                    mismatches += got != (x >= c.w ? kPadding : kBorder) ? 1 : 0;
                    continue;
                }
                const std::array<double, 4> want = reference.At(x, y);
                for (int ch = 0; ch < 4; ++ch) {
                    const double value = (got >> (8 * ch)) & 0xFFu;
                    if (std::abs(value - want[static_cast<std::size_t>(ch)]) > 2.0) {
                        // Only the first three wrong pixels are described, the rest just counted;
                        // the break below makes a pixel count once even if several channels are
                        // off.
                        if (mismatches++ < 3) {
                            ADD_FAILURE()
                                << c.w << "x" << c.h << " at " << x << "," << y << " channel " << ch
                                << ": " << value << " for " << want[static_cast<std::size_t>(ch)];
                        }
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << c.w << "x" << c.h;
    }
}

// At whole-number scales every picture pixel is a block of one colour.
TEST_F(ScalePictureTest, WholeNumberScalesGiveExactBlocks) {
    for (const int scale : {1, 2, 3}) {
        const int w = Screen::kWidth * scale;
        const int h = Screen::kHeight * scale;
        std::vector<std::uint32_t> buffer(static_cast<std::size_t>(w * h), 0);
        ScalePicture(picture_, palette_, FitPicture(w, h, PixelLook::Square), kBorder,
                     buffer.data(), w, h, w);
        int mismatches = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t want = palette_[picture_[static_cast<std::size_t>(
                    (y / scale) * Screen::kWidth + x / scale)]];
                mismatches += buffer[static_cast<std::size_t>(y * w + x)] != want ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << scale << "x";
    }
}

// The board's nine horizontal grid lines (y 0, 40, ... 320, x 0..320) in
// the 4:3 look at 1280x960, 960/350 = 2.74 window rows a picture row: each
// line's light, summed over the window, is the same within 5 %, and about
// what a line of 2.74 rows would give. (By nearest neighbour they came out 2
// and 3 rows thick.)
TEST(SharpScalingTest, GridLinesWeighTheSameInTheMonitorLook) {
    Screen screen;
    screen.SetScreenMode(ScreenMode::GraphicsMode);
    for (int y = 0; y <= 320; y += 40) {
        screen.DrawLine(0, y, 320, y, 15);
    }
    std::array<std::uint32_t, 16> palette{};
    // Colour 15 is the only one that isn't black, so any light in a window row comes from a line,
    // even where it is blended with its surroundings.
    palette[15] = 0xFFFFFF;
    constexpr int kW = 1280;
    constexpr int kH = 960;
    const Rect rect = FitPicture(kW, kH, PixelLook::Monitor4x3);
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kW * kH), 0);
    ScalePicture(screen.picture(), palette, rect, 0, buffer.data(), kW, kH, kW);
    std::vector<double> sums;
    for (int line = 0; line <= 320; line += 40) {
        // Every window row that shows anything of the line's picture row;
        // the rows around it are black.
        const Rect rows = WindowArea({0, line, Screen::kWidth, 1}, rect);
        double sum = 0;
        for (int y = rows.y; y < rows.y + rows.h; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t p = buffer[static_cast<std::size_t>(y * kW + x)];
                sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
            }
        }
        sums.push_back(sum);
    }
    // A line from 0 to 320 has 321 pixels, each 2 window columns wide and 2.74 rows tall, with
    // three channels of 255: about 1.35 million. The ratio below compares the lines with each
    // other; this total also catches them all being too light or too dark.
    const double ideal = 321.0 * 2 * (960.0 / 350.0) * 3 * 255;
    const auto [least, most] = std::minmax_element(sums.begin(), sums.end());
    EXPECT_LE(*most / *least, 1.05) << "lightest " << *most << ", darkest " << *least;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        EXPECT_NEAR(sums[i] / ideal, 1.0, 0.05) << "line at y " << 40 * i;
    }
}

// Scaling again only the window area of what changed gives the window the
// whole picture would: what a window that redraws only changes relies on.
TEST_F(ScalePictureTest, RescalingTheChangedAreaEqualsRescalingEverything) {
    struct Case {
        int w;
        int h;
        PixelLook look;
    };
    const Case windows[] = {
        {1280, 700, PixelLook::Square},     {1000, 800, PixelLook::Square},
        {1280, 960, PixelLook::Monitor4x3}, {777, 555, PixelLook::Monitor4x3},
        {640, 350, PixelLook::Monitor4x3},
    };
    // Single pixels at two opposite corners, areas inside, one that leaves just the outermost
    // pixels alone, and the whole picture: blending at the edges of an area is where too small a
    // redraw would show.
    const Rect changes[] = {
        {0, 0, 1, 1},       {639, 349, 1, 1},   {120, 80, 41, 41}, {1, 1, 638, 348},
        {200, 100, 81, 41}, {352, 0, 288, 126}, {0, 0, 640, 350},
    };
    for (const Case& c : windows) {
        const Rect rect = FitPicture(c.w, c.h, c.look);
        std::vector<std::uint32_t> before(static_cast<std::size_t>(c.w * c.h), 0);
        ScalePicture(picture_, palette_, rect, kBorder, before.data(), c.w, c.h, c.w);
        for (const Rect& change : changes) {
            Screen::Picture changed = picture_;
            for (int y = change.y; y < change.y + change.h; ++y) {
                for (int x = change.x; x < change.x + change.w; ++x) {
                    auto& pixel = changed[static_cast<std::size_t>(y * Screen::kWidth + x)];
                    // Adding 5 modulo 16 gives every pixel of the area another colour, so one left
                    // unpainted can be noticed.
                    pixel = static_cast<std::uint8_t>((pixel + 5) % 16);
                }
            }
            std::vector<std::uint32_t> want(before.size(), 0);
            ScalePicture(changed, palette_, rect, kBorder, want.data(), c.w, c.h, c.w);
            // Starts from the old window, so a pixel that blends in a changed neighbour but lies
            // outside the area from WindowArea keeps its old colour and counts as a mismatch.
            std::vector<std::uint32_t> got = before;
            ScalePictureArea(changed, palette_, rect, kBorder, got.data(), c.w, c.h, c.w,
                             WindowArea(change, rect));
            int mismatches = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                mismatches += got[i] != want[i] ? 1 : 0;
            }
            EXPECT_EQ(mismatches, 0) << c.w << "x" << c.h << " change at " << change.x << ","
                                     << change.y << " " << change.w << "x" << change.h;
        }
    }
}

TEST_F(ScalePictureTest, AreaIsClippedToTheBufferAndNothingOutsideIsPainted) {
    constexpr int kW = 300;
    constexpr int kH = 200;
    constexpr int kPitch = kW + 8;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kPitch * kH), kPadding);
    // The rectangle has the picture's own size, so nothing is blended: buffer pixel (x, y) shows
    // picture pixel (x + 20, y - 50). The area asked for spans x 290 to 389 and y 40 to 59; the
    // buffer cuts it at x 300. Its rows 40 to 49 lie above the picture and get the border, rows 50
    // to 59 the picture, and the rest keeps the padding.
    const Rect rect{-20, 50, 640, 350};
    ScalePictureArea(picture_, palette_, rect, kBorder, buffer.data(), kW, kH, kPitch,
                     {290, 40, 100, 20});
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const std::uint32_t got = buffer[static_cast<std::size_t>(y * kPitch + x)];
            std::uint32_t want = kPadding;
            if (x >= 290 && x < kW && y >= 40 && y < 60) {
                want = y < 50 ? kBorder : Expected(x + 20, y - 50);
            }
            ASSERT_EQ(got, want) << x << "," << y;
        }
    }
}

// The start is rounded down and the end up, so that window pixels showing only part of the area
// are included. Row 1 at 2.74 window rows a picture row covers 2.74 to 5.49, touching rows 2 to 5:
// four rows from 2. At 933 / 640 = 1.46 across, the first picture pixel touches two columns, and
// the offset of 173 is added afterwards.
TEST(WindowAreaTest, CoversEveryWindowPixelThatShowsThePictureArea) {
    struct Case {
        Rect picture_area;
        Rect rect;
        Rect expected;
    };
    const Case cases[] = {
        // Whole-number scale: the blocks exactly.
        {{10, 20, 3, 2}, {0, 0, 1280, 700}, {20, 40, 6, 4}},
        // 960/350 down: picture row 1 covers window rows 2.74..5.49.
        {{0, 1, 640, 1}, {0, 0, 1280, 960}, {0, 2, 1280, 4}},
        // Letterboxed: offset by the bars.
        {{0, 0, 1, 1}, {173, 0, 933, 700}, {173, 0, 2, 2}},
        // Parts off the picture are cut off; nothing of it is nothing.
        {{630, 340, 50, 50}, {0, 0, 640, 350}, {630, 340, 10, 10}},
        {{700, 0, 10, 10}, {0, 0, 640, 350}, {}},
        {{5, 5, 0, 3}, {0, 0, 640, 350}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowArea(c.picture_area, c.rect), c.expected)
            << c.picture_area.x << "," << c.picture_area.y;
    }
}

// Exact equality holds although this scale blends. A picture pixel is at least 2 window pixels
// long on both axes, so the window pixel holding its centre lies wholly inside it and has only its
// colour; blends fall on the window pixels between, which are not sampled here.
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

// The picture starts left of and above the buffer, so the first buffer pixel shows picture pixel
// (20, 10) and the last one (119, 59). Checking both corners shows that the cut moves the
// picture's start and doesn't squeeze it.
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
        // The colours of by_x depend on the column alone, so blending down the rows mixes equal
        // colours, and the same holds for by_y across. Each buffer therefore tests one coordinate
        // by itself.
        ScalePicture(by_x, palette_, rect, kBorder, xs.data(), c.w, c.h, c.w);
        ScalePicture(by_y, palette_, rect, kBorder, ys.data(), c.w, c.h, c.w);
        int mismatches = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const auto at = static_cast<std::size_t>(y * c.w + x);
                const std::optional<PicturePixel> pixel = PicturePixelAt(x, y, c.w, c.h, c.look);
                // The border colour marks a bar, where no picture pixel may be named. One buffer
                // is enough to tell, since both were painted with the same rectangle.
                if (xs[at] == kBorder) {
                    if (pixel.has_value()) ++mismatches;
                    continue;
                }
                if (!pixel || pixel->x < 0 || pixel->x >= Screen::kWidth || pixel->y < 0 ||
                    pixel->y >= Screen::kHeight) {
                    ++mismatches;
                    continue;
                }
                // A window pixel shows the picture pixel it names, or, on the
                // edge between two picture pixels, a blend of it and a
                // neighbour: a grey strictly between theirs.
                const auto shows = [this](std::uint32_t colour, int index) {
                    const auto grey = [this](int i) {
                        // Adding 16 first keeps the left neighbour of index 0 from giving a
                        // negative remainder: -1 becomes 15. The colours repeat every 16 pixels,
                        // so larger indices wrap as well.
                        return static_cast<int>(palette_[static_cast<std::size_t>((i + 16) % 16)] &
                                                0xFF);
                    };
                    const int got = static_cast<int>(colour & 0xFF);
                    const auto between = [got](int a, int b) {
                        // Both ends are excluded: a pixel showing purely the neighbour's colour
                        // means that the wrong picture pixel was named.
                        return got > std::min(a, b) && got < std::max(a, b);
                    };
                    return got == grey(index) || between(grey(index), grey(index - 1)) ||
                           between(grey(index), grey(index + 1));
                };
                if (!shows(xs[at], pixel->x) || !shows(ys[at], pixel->y)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.w << "x" << c.h << " look " << static_cast<int>(c.look);
    }
}

// Pairs of points on either side of an edge pin down where the picture starts and ends. In 1000 x
// 800 it takes rows 126 to 672, so 125 and 673 give nothing; in 1280 x 700 with the 4:3 look it
// takes columns 173 to 1105. Inside, the centre decides: (2, 3) at double size lies at (1.25,
// 1.75), picture pixel (1, 1).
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

// The slack is how many pixels outside the given areas a merge may add. Filling the box adds 41 *
// 41 - 160 = 1521, exactly the slack, and is allowed. Top and bottom alone have 82 pixels, so
// joining them would add 1599, one more than the 1598 given, and they stay apart. In the case with
// a third area the first two are 96 pixels apart and join without slack only through the areas
// between them, so a merged area has to be compared with the others again.
TEST(MergeNearAreasTest, NearAreasBecomeOneFarOnesStay) {
    struct Case {
        const char* what;
        std::vector<Rect> areas;
        std::int64_t slack;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 100, {}},
        {"one", {{5, 5, 10, 10}}, 0, {{5, 5, 10, 10}}},
        {"side by side, no slack needed", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 0, {{0, 0, 20, 10}}},
        // A box's four sides: 2 x 41 + 2 x 39 = 160 of the square's 41 x 41 pixels.
        {"a box's sides within the slack",
         {{160, 120, 41, 1}, {160, 121, 1, 39}, {200, 121, 1, 39}, {160, 160, 41, 1}},
         41 * 41 - 160,
         {{160, 120, 41, 41}}},
        {"a box's sides beyond the slack",
         {{160, 120, 41, 1}, {160, 160, 41, 1}},
         41 * 41 - 83,
         {{160, 120, 41, 1}, {160, 160, 41, 1}}},
        {"a merge brings in a third",
         {{0, 0, 4, 4}, {100, 0, 4, 4}, {4, 0, 4, 4}, {8, 0, 92, 4}},
         0,
         {{0, 0, 104, 4}}},
        {"far apart",
         {{0, 0, 10, 10}, {600, 300, 10, 10}},
         1000,
         {{0, 0, 10, 10}, {600, 300, 10, 10}}},
    };
    for (const Case& c : cases) {
        // The lists are compared in order, so the order of the areas that come back matters as
        // well as their sizes.
        EXPECT_EQ(MergeNearAreas(c.areas, c.slack), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace chess
