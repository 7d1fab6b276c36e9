// Long games of real moves from a seeded player, every cycle checked: a
// million keys over the seeds below.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/game_fixture.h"
#include "tests/support/checked_game.h"
#include "tests/support/move_player.h"

namespace chess::test {
namespace {

// Four seeds at 250,000 keys each make the million.
constexpr std::uint64_t kKeysPerSeed = 250'000;

class SoakTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SoakTest, RealMovesKeepEveryRule) {
    // The key budget belongs to the player, not to a game: when a game ends with keys left, the
    // loop starts another and the same player goes on.
    MovePlayer player(GetParam(), kKeysPerSeed);
    std::uint64_t cycles = 0;
    while (player.budget_left()) {
        CheckedGame game;
        // The player outlives each game, so it must be pointed at the new one before Play asks it
        // for a key.
        player.Watch(game.game());
        const std::vector<std::string> faults = game.Play([&player] { return player.NextKey(); });
        cycles += game.cycles();
        // Stops at the first faulty game; seed, game and key number say where to find it again.
        ASSERT_EQ(Joined(faults), "") << "seed " << GetParam() << ", game " << player.stats().games
                                      << ", key " << player.stats().keys;
        // A game that ended before any cycle was checked would report no faults without having
        // tested anything.
        ASSERT_GT(game.cycles(), 0u);
    }
    const PlayStats& stats = player.stats();
    // The keys went into play, not into the void.
    EXPECT_EQ(stats.keys, kKeysPerSeed);
    // 250,000 / 20 is 12,500, so a run needs more than one move for every twenty keys.
    EXPECT_GT(stats.moves, kKeysPerSeed / 20);
    EXPECT_GT(stats.captures, stats.games);
    // These rarer events must turn up under every seed, or their rules went untested in that run.
    EXPECT_GT(stats.promotions, 0u);
    EXPECT_GT(stats.castlings, 0u);
    EXPECT_GT(stats.turns, 0u);
    RecordProperty("keys", std::to_string(stats.keys));
    RecordProperty("cycles", std::to_string(cycles));
    RecordProperty("games", std::to_string(stats.games));
    RecordProperty("moves", std::to_string(stats.moves));
    std::printf(
        "seed %llu: %llu keys, %llu cycles, %llu games, %llu moves, %llu captures, "
        "%llu castlings, %llu promotions, %llu board turns, %llu exits\n",
        static_cast<unsigned long long>(GetParam()), static_cast<unsigned long long>(stats.keys),
        static_cast<unsigned long long>(cycles), static_cast<unsigned long long>(stats.games),
        static_cast<unsigned long long>(stats.moves),
        static_cast<unsigned long long>(stats.captures),
        static_cast<unsigned long long>(stats.castlings),
        static_cast<unsigned long long>(stats.promotions),
        static_cast<unsigned long long>(stats.turns), static_cast<unsigned long long>(stats.exits));
}

// Each seed becomes a test of its own with a fresh player, so one can be run alone.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1u, 2u, 3u, 20261222u));

}  // namespace
}  // namespace chess::test
