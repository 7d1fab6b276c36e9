// A finger turned into presses: taps, long presses, drifting fingers.
#include "platform/touch.h"

#include <gtest/gtest.h>

#include <optional>

namespace chess {
namespace {

constexpr PicturePixel kAt{100, 200};

// A move of 10 pixels on each axis stays a tap, and the press keeps the place of the touch, not of
// the lift. Taking at 1499 is one millisecond before the long press is due; the second lift finds
// nothing left.
TEST(TouchPressesTest, TapIsAPrimaryPressWhereTheFingerWentDown) {
    TouchPresses touch;
    touch.Down(7, kAt, 1000);
    EXPECT_EQ(touch.NextDueMs(), 1000 + TouchPresses::kLongPressMs);
    touch.Move(7, PicturePixel{110, 190});  // within the slop
    EXPECT_FALSE(touch.Take(1499).has_value());
    EXPECT_EQ(touch.Up(7, 1499), (PointerPress{100, 200, false}));
    EXPECT_FALSE(touch.NextDueMs().has_value());
    EXPECT_FALSE(touch.Up(7, 1600).has_value());
}

TEST(TouchPressesTest, HeldFingerIsASecondaryPressOnceDueAndOnlyOnce) {
    TouchPresses touch;
    touch.Down(1, kAt, 0);
    EXPECT_EQ(touch.Take(500), (PointerPress{100, 200, true}));
    EXPECT_FALSE(touch.Take(900).has_value());
    EXPECT_FALSE(touch.NextDueMs().has_value());
    EXPECT_FALSE(touch.Up(1, 1000).has_value());
    // A lift that comes before anyone asked: the long press still counts.
    touch.Down(1, kAt, 2000);
    EXPECT_EQ(touch.Up(1, 2600), (PointerPress{100, 200, true}));
}

// The limit lies between 10 and 11 pixels: two cases move 11 along one axis, the others start or
// end off the picture, which nullopt stands for.
TEST(TouchPressesTest, FingersThatDriftOrMissThePictureMakeNoPress) {
    struct Case {
        const char* what;
        std::optional<PicturePixel> down;
        std::optional<PicturePixel> moved;
    };
    const Case cases[] = {
        {"down on the bars", std::nullopt, std::nullopt},
        {"moved right", kAt, PicturePixel{111, 200}},
        {"moved up", kAt, PicturePixel{100, 189}},
        {"moved onto the bars", kAt, std::nullopt},
    };
    for (const Case& c : cases) {
        TouchPresses touch;
        touch.Down(3, c.down, 0);
        if (c.down) touch.Move(3, c.moved);
        // 800 ms is long enough for a long press and a lift at 100 ms early enough for a tap, so
        // the two checks rule out both kinds.
        EXPECT_FALSE(touch.Take(800).has_value()) << c.what;
        EXPECT_FALSE(touch.Up(3, 100).has_value()) << c.what;
        // The finger's lift ends it: the next one presses again.
        touch.Down(4, kAt, 1000);
        EXPECT_EQ(touch.Up(4, 1100), (PointerPress{100, 200, false})) << c.what;
    }
}

// While finger 1 is down, finger 2 neither presses nor cancels it, though it moves far. Stop
// forgets the finger: 600 ms after the touch there is no long press, and the lift gives no tap.
TEST(TouchPressesTest, OneFingerAtATime) {
    TouchPresses touch;
    touch.Down(1, kAt, 0);
    touch.Down(2, PicturePixel{5, 5}, 10);
    touch.Move(2, PicturePixel{300, 300});
    EXPECT_FALSE(touch.Up(2, 20).has_value());
    EXPECT_EQ(touch.Up(1, 30), (PointerPress{100, 200, false}));
    touch.Down(1, kAt, 100);
    touch.Stop();
    EXPECT_FALSE(touch.Take(700).has_value());
    EXPECT_FALSE(touch.Up(1, 700).has_value());
}

}  // namespace
}  // namespace chess
