// What a press costs over the keys it stands for: a press across the board
// (ten arrow keys and Space, each with its cycle) through the runner's
// pointer stage, against the same eleven keys typed to the runner (the
// floor), and the mapping alone.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "control/pointer.h"
#include "control/runner.h"
#include "platform/keys.h"

namespace {

using namespace chess;

// Two empty squares far apart: (3, 1) and (6, 8). Space on an empty square
// while browsing does nothing, so every round leaves the game as it was.
constexpr PointerPress kToLowerRight{300, 220, false};  // (6, 8)
constexpr PointerPress kToUpperLeft{20, 100, false};    // (3, 1)

// The keys of both presses, typed: the floor.
std::vector<std::string> TypedRound() {
    const std::string down = ExtendedKey(kDownCode);
    const std::string up = ExtendedKey(kUpCode);
    const std::string right = ExtendedKey(kRightCode);
    const std::string left = ExtendedKey(kLeftCode);
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i)
        keys.push_back(down);
    for (int i = 0; i < 7; ++i)
        keys.push_back(right);
    keys.emplace_back(" ");
    for (int i = 0; i < 3; ++i)
        keys.push_back(up);
    for (int i = 0; i < 7; ++i)
        keys.push_back(left);
    keys.emplace_back(" ");
    return keys;
}

// A runner's game from start-up with the cursor brought to (3, 1), then
// rounds of `round` inputs, each handed to the runner as a backend does.
void PlayRounds(benchmark::State& st, const std::vector<Input>& round) {
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    runner.Start();
    runner.PlayKey(ExtendedKey(kUpCode));
    for (int i = 0; i < 3; ++i)
        runner.PlayKey(ExtendedKey(kLeftCode));
    for (auto _ : st) {
        for (const Input& input : round)
            runner.Play(input);
        benchmark::DoNotOptimize(screen.picture().data());
    }
    if (runner.game().state.CursorRow != 3 || runner.game().state.CursorCol != 1) {
        st.SkipWithError("lost its way");
    }
}

void BM_TypedAcrossTheBoardTwice(benchmark::State& st) {
    std::vector<Input> round;
    for (std::string& key : TypedRound())
        round.emplace_back(std::move(key));
    PlayRounds(st, round);
}

void BM_PressedAcrossTheBoardTwice(benchmark::State& st) {
    PlayRounds(st, {kToLowerRight, kToUpperLeft});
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
