// The fuzzer's key bytes: every key a keyboard gives has a spelling, and
// the seed scripts survive the trip.
#include "tests/support/key_bytes.h"

#include <filesystem>

#include "tests/game_fixture.h"
#include "tests/support/checked_game.h"

namespace chess::test {
namespace {

// Gives 512 keys: the empty key, 255 single bytes and 256 pairs led by a zero byte. The single
// bytes start at 1, because a lone zero is not a key here but the first half of a pair.
std::vector<std::string> EveryKeyboardKey() {
    std::vector<std::string> keys{""};
    for (int c = 1; c <= 255; ++c)
        keys.emplace_back(1, static_cast<char>(c));
    for (int c = 0; c <= 255; ++c)
        keys.push_back(std::string(1, '\0') + static_cast<char>(c));
    return keys;
}

TEST(KeyBytesTest, EveryKeyRoundTrips) {
    const std::vector<std::string> keys = EveryKeyboardKey();
    const std::vector<std::uint8_t> bytes = EncodeKeyBytes(keys);
    EXPECT_EQ(DecodeKeyBytes(bytes), keys);
    for (const std::string& key : keys) {
        const std::size_t length = EncodeKeyBytes({key}).size();
        const bool short_key =
            std::find(kShortKeys.begin(), kShortKeys.end(), key) != kShortKeys.end();
        const std::size_t first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
        // A byte stands for itself only between the short keys' indices and the prefixes: 'a'
        // takes one byte, while 0x03 would be read as an index and needs a prefix.
        const bool plain = key.size() == 1 && first >= kShortKeys.size() && first < kCharPrefix;
        EXPECT_EQ(length, short_key || plain ? 1u : 2u) << testing::PrintToString(key);
    }
}

TEST(KeyBytesTest, DecodesAnyBytes) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> keys;
    };
    // 0xFF makes a zero-led pair with the next byte, and 0xFE takes the next byte as it is: FF 3B
    // gives ExtendedKey(';') and FE 03 gives byte 3. FE 00 gives the empty key, not a zero byte.
    const Case cases[] = {
        {{}, {}},
        {{0x00, 0x06, 0x07, 0x0F}, {ExtendedKey('H'), " ", "\x1b", ""}},
        {{0xFF, 0x3B, 0xFE, 0x03, 0xFE, 0x00, 'a'}, {ExtendedKey(';'), "\x03", "", "a"}},
        {{0xFF, 0x00}, {std::string(2, '\0')}},
        {{'x', 0xFF}, {"x"}},  // a prefix with nothing after stands for nothing
        {{0xFE}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeKeyBytes(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    }
}

// Every seed is a valid script whose game keeps every rule.
TEST(KeyBytesTest, SeedScriptsPlayClean) {
    const std::filesystem::path dir = std::filesystem::path(CHESS_TEST_DATA_DIR) / "fuzz/seeds";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".keys") continue;
        ++seeds;
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::string> keys =
            KeysFromScript(ReadTestFile("fuzz/seeds/" + entry.path().filename().string()));
        EXPECT_EQ(DecodeKeyBytes(EncodeKeyBytes(keys)), keys);
        CheckedGame game;
        const std::vector<std::string> faults = game.Play(keys);
        EXPECT_TRUE(faults.empty()) << faults.front();
        // A game that stopped before the end of its script would leave keys unplayed and could
        // still show no faults.
        EXPECT_EQ(game.keys_played(), keys.size());
    }
    // Without this, a folder with no .keys files would pass with nothing tested.
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace chess::test
