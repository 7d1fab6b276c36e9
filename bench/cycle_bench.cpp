// Cost of one main-loop cycle for the commands a player uses most.
#include <benchmark/benchmark.h>

#include <string>

#include "control/commands.h"
#include "control/main_loop.h"
#include "platform/scripted_keyboard.h"

namespace {

using namespace chess;

const std::string kRight = ExtendedKey('M');
const std::string kLeft = ExtendedKey('K');
const std::string kF1 = ExtendedKey(';');

struct Bench {
    Screen screen;
    ScriptedKeyboard keys;
    Game game{screen, keys};
    Bench() {
        StartUp(game);
        RefreshBoard(game);
    }
    void Press(const std::string& key) {
        game.state.LastKey = key;
        HandleKey(game);
        RefreshBoard(game);
    }
};

void CursorKey(benchmark::State& st, bool markers) {
    Bench b;
    b.game.state.CursorRow = 7;  // over the white pawns: targets to mark
    if (markers) b.Press(ExtendedKey('<'));
    bool right = true;
    for (auto _ : st) {
        b.Press(right ? kRight : kLeft);
        right = !right;
        benchmark::DoNotOptimize(b.screen.picture().data());
    }
}

void BM_CursorKeyMarkersOff(benchmark::State& st) {
    CursorKey(st, false);
}
void BM_CursorKeyMarkersOn(benchmark::State& st) {
    CursorKey(st, true);
}

void BM_TurnBoard(benchmark::State& st) {
    Bench b;
    for (auto _ : st) {
        b.Press(kF1);
        benchmark::DoNotOptimize(b.screen.picture().data());
    }
}

void BM_StartUpToFirstPicture(benchmark::State& st) {
    for (auto _ : st) {
        Bench b;
        benchmark::DoNotOptimize(b.screen.picture().data());
    }
}

BENCHMARK(BM_CursorKeyMarkersOff);
BENCHMARK(BM_CursorKeyMarkersOn);
BENCHMARK(BM_TurnBoard);
BENCHMARK(BM_StartUpToFirstPicture);

}  // namespace
