// Writes key scripts for comparing two builds of the replay tool:
//   chess_make_key_scripts OUT_DIR COUNT [SEED]
// OUT_DIR/play-N.keys: a game of the seeded move player (moves, captures,
// castlings, promotions, board turns, the exit question), one per seed;
// OUT_DIR/random-N.keys: random tokens, weighted towards the keys the game
// acts on. N runs from 1 to COUNT.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "control/game.h"
#include "control/main_loop.h"
#include "platform/keys.h"
#include "tests/support/move_player.h"

namespace {

// splitmix64, as the move player uses.
std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// What the played games did, over all of them.
chess::PlayStats g_played{};

std::vector<std::string> PlayedGame(std::uint64_t seed) {
    // Games of 20 to 320 moves; the player's budget never ends one early.
    const int max_moves = 20 + static_cast<int>(seed % 301);
    chess::MovePlayer player(seed, 1'000'000, max_moves);
    chess::Screen screen;
    chess::Game game(screen);
    player.Watch(game);
    chess::Start(game);
    std::vector<std::string> keys;
    while (game.phase != chess::Phase::Exited) {
        std::optional<std::string> key = player.NextKey();
        if (!key) break;
        chess::PlayKey(game, *key);
        keys.push_back(std::move(*key));
    }
    const chess::PlayStats& stats = player.stats();
    g_played.keys += stats.keys;
    g_played.moves += stats.moves;
    g_played.captures += stats.captures;
    g_played.castlings += stats.castlings;
    g_played.promotions += stats.promotions;
    g_played.turns += stats.turns;
    g_played.exits += stats.exits;
    std::vector<std::string> tokens;
    for (const std::string& key : keys) {
        // An empty key (the player's "no key yet") has no token: the replay
        // tool never gives one while tokens remain.
        std::string name = chess::KeyName(key);
        if (!name.empty()) tokens.push_back(std::move(name));
    }
    return tokens;
}

std::vector<std::string> RandomTokens(std::uint64_t seed) {
    struct Weighted {
        const char* token;
        int weight;
    };
    static const std::vector<Weighted> kTokens = {
        {"Up", 12}, {"Down", 12}, {"Left", 12}, {"Right", 12},    {"Space", 14}, {"Esc", 5},
        {"F1", 3},  {"F2", 4},    {"Q", 3},     {"H", 3},         {"E", 3},      {"F", 3},
        {"q", 1},   {"Enter", 1}, {"Tab", 1},   {"F3", 1},        {"Home", 1},   {"Del", 1},
        {"x", 1},   {"7", 1},     {"PgDn", 1},  {"Backspace", 1},
    };
    int total = 0;
    for (const Weighted& w : kTokens)
        total += w.weight;
    std::uint64_t rng = seed;
    const int length = 1 + static_cast<int>(Next(rng) % 3000);
    std::vector<std::string> tokens;
    for (int i = 0; i < length; ++i) {
        int pick = static_cast<int>(Next(rng) % static_cast<std::uint64_t>(total));
        for (const Weighted& w : kTokens) {
            if (pick < w.weight) {
                tokens.emplace_back(w.token);
                break;
            }
            pick -= w.weight;
        }
    }
    return tokens;
}

bool Write(const std::filesystem::path& path, const std::vector<std::string>& tokens) {
    std::ofstream out(path, std::ios::trunc);
    for (std::size_t i = 0; i < tokens.size(); ++i)
        out << tokens[i] << ((i + 1) % 16 == 0 ? '\n' : ' ');
    out << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: chess_make_key_scripts OUT_DIR COUNT [SEED]\n";
        return 2;
    }
    const std::filesystem::path out_dir = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    const std::uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    if (count <= 0) {
        std::cerr << "chess_make_key_scripts: COUNT must be a positive number\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::cerr << "chess_make_key_scripts: cannot make " << out_dir << ": " << error.message()
                  << '\n';
        return 1;
    }
    for (long n = 1; n <= count; ++n) {
        const std::uint64_t game_seed = seed * 1'000'003 + static_cast<std::uint64_t>(n);
        const std::string number = std::to_string(n);
        if (!Write(out_dir / ("play-" + number + ".keys"), PlayedGame(game_seed)) ||
            !Write(out_dir / ("random-" + number + ".keys"), RandomTokens(game_seed))) {
            std::cerr << "chess_make_key_scripts: cannot write in " << out_dir << '\n';
            return 1;
        }
    }
    std::cout << "played games: " << g_played.keys << " keys, " << g_played.moves << " moves, "
              << g_played.captures << " captures, " << g_played.castlings << " castlings, "
              << g_played.promotions << " promotions, " << g_played.turns << " board turns, "
              << g_played.exits << " exits\n";
    return 0;
}
