#include "platform/typematic.h"

#include "platform/keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace chess {
namespace {

constexpr int kUp = 82;
constexpr int kQ = 20;
const std::string kUpKey = ExtendedKey(kUpCode);

// Polls every millisecond from from_ms to to_ms (exclusive) and returns the
// times a repeat came.
std::vector<std::uint64_t> RepeatTimes(Typematic& typematic, std::uint64_t from_ms,
                                       std::uint64_t to_ms) {
    std::vector<std::uint64_t> times;
    for (std::uint64_t t = from_ms; t < to_ms; ++t) {
        if (!typematic.Take(t).empty()) times.push_back(t);
    }
    return times;
}

TEST(TypematicTest, RepeatsAfterHalfASecondAtAboutElevenASecond) {
    Typematic typematic;
    typematic.Press(kUp, kUpKey, 1000);
    ASSERT_EQ(typematic.NextDueMs(), 1500u);
    EXPECT_TRUE(RepeatTimes(typematic, 1000, 1500).empty());
    EXPECT_EQ(typematic.Take(1500), kUpKey);
    const std::vector<std::uint64_t> times = RepeatTimes(typematic, 1501, 11500);
    // 10.9 a second: 109 repeats in ten seconds, none of them drifting.
    ASSERT_EQ(times.size(), 108u);
    EXPECT_EQ(times.front(), 1591u);
    EXPECT_EQ(times.back(), 1500u + 108 * 10000 / 109);
    for (std::size_t i = 1; i < times.size(); ++i) {
        const std::uint64_t gap = times[i] - times[i - 1];
        EXPECT_TRUE(gap == 91 || gap == 92) << gap;
    }
}

TEST(TypematicTest, OnlyTheLastPressedKeyRepeatsUntilItIsReleased) {
    Typematic typematic;
    typematic.Press(kUp, kUpKey, 0);
    typematic.Press(kQ, "Q", 100);
    EXPECT_EQ(typematic.Take(600), "Q");
    // Letting go of the earlier key changes nothing ...
    typematic.Release(kUp);
    EXPECT_EQ(typematic.Take(700), "Q");
    // ... letting go of the repeating one stops it.
    typematic.Release(kQ);
    EXPECT_FALSE(typematic.NextDueMs().has_value());
    EXPECT_EQ(typematic.Take(5000), "");
}

TEST(TypematicTest, TextThatArrivesAfterThePressRepeats) {
    Typematic typematic;
    typematic.Press(kQ, "", 0);
    EXPECT_FALSE(typematic.NextDueMs().has_value());
    typematic.SetKey("q");
    EXPECT_EQ(typematic.NextDueMs(), 500u);
    EXPECT_EQ(typematic.Take(500), "q");
}

TEST(TypematicTest, KeyWithoutAStringStopsTheRepeat) {
    Typematic typematic;
    typematic.Press(kUp, kUpKey, 0);
    typematic.Press(225, "", 200);  // Shift goes down
    EXPECT_EQ(typematic.Take(1000), "");
    typematic.Press(kUp, kUpKey, 2000);
    typematic.Stop();  // focus lost
    EXPECT_EQ(typematic.Take(3000), "");
    typematic.SetKey("x");  // text after a stop starts nothing
    EXPECT_EQ(typematic.Take(4000), "");
}

TEST(TypematicTest, LatePollGetsOneRepeatNotABurst) {
    Typematic typematic;
    typematic.Press(kUp, kUpKey, 0);
    EXPECT_EQ(typematic.Take(5000), kUpKey);
    EXPECT_EQ(typematic.Take(5000), "");
    ASSERT_TRUE(typematic.NextDueMs().has_value());
    EXPECT_GT(*typematic.NextDueMs(), 5000u);
    EXPECT_LE(*typematic.NextDueMs(), 5092u);
}

}  // namespace
}  // namespace chess
