/*
 * Runs a table of usable areas and pixel looks through the size calculation and compares width and
 * height with the expected whole-scale window.
 */
#include "platform/window_size.h"

#include <gtest/gtest.h>

namespace chess {
namespace {

TEST(OpeningWindowSizeTest, LargestWholeMultipleThatFitsTheUsableArea) {
    struct Case {
        int usable_w;
        int usable_h;
        // Decides the 1x size that gets multiplied: 640x350 for Square, 640x480 for Monitor4x3.
        PixelLook look;
        int w;
        int h;
    };
    // The tighter side sets the scale: 1920x1080 in Monitor4x3 has room for three widths of 640
    // but only two heights of 480, hence 1280x960.
    const Case cases[] = {
        // 1366x768 less a panel: twice the picture fits.
        {1366, 741, PixelLook::Square, 1280, 700},
        {1366, 700, PixelLook::Square, 1280, 700},
        {1366, 699, PixelLook::Square, 640, 350},
        {1279, 741, PixelLook::Square, 640, 350},
        {1920, 1080, PixelLook::Square, 1920, 1050},
        {1920, 1040, PixelLook::Square, 1280, 700},
        {1920, 1080, PixelLook::Monitor4x3, 1280, 960},
        {1366, 741, PixelLook::Monitor4x3, 640, 480},
        {3840, 2160, PixelLook::Square, 3840, 2100},
        {3840, 2160, PixelLook::Monitor4x3, 2560, 1920},
        // Smaller than the picture itself: still 1x, the window manager
        // may shrink it.
        {600, 300, PixelLook::Square, 640, 350},
        {0, 0, PixelLook::Monitor4x3, 640, 480},
    };
    for (const Case& c : cases) {
        const Shape size = OpeningWindowSize(c.usable_w, c.usable_h, c.look);
        // A mismatch here does not stop the loop, so the height and later rows are still checked.
        EXPECT_EQ(size.w, c.w) << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(size.h, c.h) << c.usable_w << "x" << c.usable_h;
    }
}

}  // namespace
}  // namespace chess
