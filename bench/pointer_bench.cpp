// What a press costs over the keys it stands for: a press across the board
// (ten arrow keys and Space, each with its cycle) through the pointer
// keyboard, against the same eleven keys typed (the floor), and the mapping
// alone.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "control/commands.h"
#include "control/main_loop.h"
#include "control/pointer.h"

namespace {

using namespace chess;

// Two empty squares far apart: (3, 1) and (6, 8). Space on an empty square
// while browsing does nothing, so every round leaves the game as it was.
constexpr PointerPress kToLowerRight{300, 220, false};  // (6, 8)
constexpr PointerPress kToUpperLeft{20, 100, false};    // (3, 1)

// The keys of both presses, typed: the floor.
class TypedKeys final : public Keyboard {
public:
    TypedKeys() {
        const std::string down = ExtendedKey(kDownCode);
        const std::string up = ExtendedKey(kUpCode);
        const std::string right = ExtendedKey(kRightCode);
        const std::string left = ExtendedKey(kLeftCode);
        for (int i = 0; i < 3; ++i)
            keys_.push_back(down);
        for (int i = 0; i < 7; ++i)
            keys_.push_back(right);
        keys_.emplace_back(" ");
        for (int i = 0; i < 3; ++i)
            keys_.push_back(up);
        for (int i = 0; i < 7; ++i)
            keys_.push_back(left);
        keys_.emplace_back(" ");
    }
    std::string PollKey() override {
        const std::string& key = keys_[next_];
        next_ = (next_ + 1) % keys_.size();
        return key;
    }
    std::size_t round() const { return keys_.size(); }

private:
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
};

class TwoPresses final : public InputSource {
public:
    Input PollInput() override {
        next_ = !next_;
        return next_ ? kToLowerRight : kToUpperLeft;
    }

private:
    bool next_ = false;
};

// Start-up with the cursor on (3, 1), then rounds of 22 keys, each read,
// handled and followed by its cycle as the main loop does.
void PlayRounds(benchmark::State& st, Game& game, std::size_t keys_a_round) {
    StartUp(game);
    game.state.CursorRow = 3;
    game.state.CursorCol = 1;
    RefreshBoard(game);
    for (auto _ : st) {
        for (std::size_t i = 0; i < keys_a_round; ++i) {
            game.state.LastKey = game.NextKey();
            HandleKey(game);
            RefreshBoard(game);
        }
        benchmark::DoNotOptimize(game.screen.picture().data());
    }
    if (game.state.CursorRow != 3 || game.state.CursorCol != 1) st.SkipWithError("lost its way");
}

void BM_TypedAcrossTheBoardTwice(benchmark::State& st) {
    Screen screen;
    TypedKeys keys;
    Game game(screen, keys);
    PlayRounds(st, game, keys.round());
}

void BM_PressedAcrossTheBoardTwice(benchmark::State& st) {
    Screen screen;
    TwoPresses presses;
    PointerKeyboard keys(presses);
    Game game(screen, keys);
    PlayRounds(st, game, 22);
}

void BM_KeysForPressAcrossTheBoard(benchmark::State& st) {
    GameState state;
    state.CursorRow = 8;
    state.CursorCol = 8;
    state.PrevRowKey = std::string(1, kUpCode);
    state.NextRowKey = std::string(1, kDownCode);
    state.NextColKey = std::string(1, kRightCode);
    state.PrevColKey = std::string(1, kLeftCode);
    for (auto _ : st) {
        std::vector<std::string> keys = KeysForPress(state, Phase::Main, {0, 0, false});
        benchmark::DoNotOptimize(keys.data());
    }
}

}  // namespace

BENCHMARK(BM_TypedAcrossTheBoardTwice);
BENCHMARK(BM_PressedAcrossTheBoardTwice);
BENCHMARK(BM_KeysForPressAcrossTheBoard);
