// The type-ahead both backends share, on its own: what the window's and the
// tab's tests see through their events, here without a display.
#include "platform/type_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace chess {
namespace {

std::vector<Input> Drain(TypeAhead& type_ahead, std::uint64_t now_ms) {
    std::vector<Input> inputs;
    for (Input input = type_ahead.Take(now_ms); !IsNothing(input); input = type_ahead.Take(now_ms))
        inputs.push_back(input);
    return inputs;
}

// Keys, text and presses in the order made; past the BIOS buffer's 15 places
// everything is dropped and counted, and a press takes one place.
TEST(TypeAheadTest, KeepsFifteenInTheirOrderAndCountsWhatItDrops) {
    TypeAhead type_ahead;
    type_ahead.Press(1, ExtendedKey(kUpCode), 0);
    type_ahead.Release(1);
    type_ahead.Press(2, "", 0);  // its character comes as text
    type_ahead.Text("q");
    type_ahead.Release(2);
    type_ahead.Push(PointerPress{3, 4, true});
    type_ahead.Press(5, "", 0);  // a key the game has no string for
    for (int i = 0; i < 20; ++i)
        type_ahead.Push(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(type_ahead.counts().came_in, 23u);
    EXPECT_EQ(type_ahead.counts().dropped, 23u - TypeAhead::kBufferKeys);
    const std::vector<Input> inputs = Drain(type_ahead, 0);
    ASSERT_EQ(inputs.size(), TypeAhead::kBufferKeys);
    EXPECT_EQ(inputs[0], Input{ExtendedKey(kUpCode)});
    EXPECT_EQ(inputs[1], Input{std::string("q")});
    EXPECT_EQ(inputs[2], Input(PointerPress{3, 4, true}));
    EXPECT_EQ(inputs[3], Input{std::string("a")});
    EXPECT_EQ(inputs.back(), Input{std::string("l")});
}

// Taken from and filled again, over and over: always the first in, and
// never more than 15 waiting; what is dropped goes for good.
TEST(TypeAheadTest, KeepsTheOrderAsItIsTakenAndFilledAgain) {
    TypeAhead type_ahead;
    const auto key = [](int i) { return Input{std::string(1, static_cast<char>('A' + i % 26))}; };
    int pushed = 0;
    int taken = 0;
    for (int round = 0; round < 5; ++round) {
        while (pushed - taken < static_cast<int>(TypeAhead::kBufferKeys))
            type_ahead.Push(key(pushed++));
        type_ahead.Push(key(99));  // the buffer is full: dropped
        for (int i = 0; i < 4 + round; ++i)
            ASSERT_EQ(type_ahead.TakeWaiting(), key(taken++)) << "round " << round;
    }
    const std::vector<Input> rest = Drain(type_ahead, 0);
    ASSERT_EQ(rest.size(), static_cast<std::size_t>(pushed - taken));
    for (const Input& input : rest)
        EXPECT_EQ(input, key(taken++));
    EXPECT_EQ(type_ahead.counts().dropped, 5u);

    type_ahead.Push(key(1));
    type_ahead.Push(key(2));
    type_ahead.DropWaiting();
    EXPECT_TRUE(type_ahead.empty());
    type_ahead.Push(key(3));
    EXPECT_EQ(Drain(type_ahead, 0), std::vector<Input>{key(3)});
}

// What comes due first wakes the backend: the repeat of the held key or a
// finger becoming a long press; keys waiting go before either.
TEST(TypeAheadTest, TheRepeatAndTheLongPressComeDueAfterTheKeysWaiting) {
    TypeAhead type_ahead;
    EXPECT_FALSE(type_ahead.NextDueMs().has_value());
    type_ahead.Press(7, ExtendedKey(kRightCode), 1000);
    type_ahead.TouchDown(1, PicturePixel{100, 100}, 1200);
    ASSERT_EQ(type_ahead.NextDueMs(), 1500u);
    type_ahead.Push(std::string("x"));
    // The key itself, when it went down, then what came after it.
    EXPECT_EQ(type_ahead.Take(1700), Input{ExtendedKey(kRightCode)});
    EXPECT_EQ(type_ahead.Take(1700), Input{std::string("x")});
    EXPECT_EQ(type_ahead.Take(1700), Input(PointerPress{100, 100, true}));
    // One repeat for a late poll, not the two it missed.
    EXPECT_EQ(type_ahead.Take(1700), Input{ExtendedKey(kRightCode)});
    EXPECT_TRUE(IsNothing(type_ahead.Take(1700)));
    type_ahead.Stop();
    EXPECT_FALSE(type_ahead.NextDueMs().has_value());
    EXPECT_TRUE(IsNothing(type_ahead.Take(5000)));
}

}  // namespace
}  // namespace chess
