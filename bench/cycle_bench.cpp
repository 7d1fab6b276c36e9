// Cost of one key, with its cycle, for the commands a player uses most.
#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "control/commands.h"
#include "control/main_loop.h"
#include "platform/keys.h"

namespace {

using namespace chess;

const std::string kUp = ExtendedKey(kUpCode);
const std::string kDown = ExtendedKey(kDownCode);
const std::string kRight = ExtendedKey(kRightCode);
const std::string kLeft = ExtendedKey(kLeftCode);
const std::string kF1 = ExtendedKey(kF1Code);
const std::string kF2 = ExtendedKey(kF2Code);
const std::string kSpace = " ";

struct Bench {
    Screen screen;
    Game game{screen};
    Bench() { Start(game); }
    // The key to the game's wait, and the cycle it ends with.
    void Press(const std::string& key) { PlayKey(game, key); }
    void Press(std::initializer_list<std::string> script) {
        for (const std::string& key : script)
            Press(key);
    }
};

void CursorKey(benchmark::State& st, bool markers) {
    Bench b;
    b.game.state.CursorRow = 7;  // over the white pawns: targets to mark
    if (markers) b.Press(kF2);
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

// The put-down of a capture: White's pawn takes Black's pawn 5 on (4, 5)
// after 1. (7, 4)-(5, 4) (2, 5)-(4, 5), played with the game's own keys.
// Each iteration must really capture, so before every put-down the game
// state is put back to the pawn held over its target (a copy of 14 KB).
// That copy is left out of the figure by timing only the put-down's key
// and its cycle with the steady clock (manual time); the
// CPU column includes it. PauseTiming and ResumeTiming would instead add
// about a microsecond of their own to every iteration, as they read the
// thread's CPU clock. The screen is not put back: the cycle only writes to
// it, and every put-down paints the same squares, so it must end on the
// picture of the first capture, which is checked at the end.
void Capture(benchmark::State& st, bool markers) {
    Bench b;
    if (markers) b.Press(kF2);
    // From (4, 4): White's pawn 4 two squares up, Black's pawn 5 two down.
    b.Press({kDown, kDown, kDown, kSpace, kUp, kUp, kSpace});
    b.Press({kUp, kUp, kUp, kRight, kSpace, kDown, kDown, kSpace});
    // White picks the pawn up on (5, 4) and holds it over (4, 5).
    b.Press({kDown, kLeft, kSpace, kUp, kRight});
    const auto& victim = b.game.state.BlackPieces[Pawn][5];
    const auto& taker = b.game.state.WhitePieces[Pawn][4];
    if (b.game.state.SelectionState != 1 || victim[Alive] != AliveValue || victim[Row] != 4 ||
        victim[Column] != 5 || taker[Row] != 5 || taker[Column] != 4) {
        st.SkipWithError("the position before the capture is not as planned");
        return;
    }
    const GameState held = b.game.state;
    b.Press(kSpace);
    const Screen::Picture captured = b.screen.picture();
    for (auto _ : st) {
        b.game.state = held;
        const auto start = std::chrono::steady_clock::now();
        b.Press(kSpace);
        benchmark::DoNotOptimize(b.screen.picture().data());
        const auto stop = std::chrono::steady_clock::now();
        st.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (victim[Alive] != DeadValue || taker[Row] != 4 || taker[Column] != 5) {
            st.SkipWithError("the put-down did not capture");
            break;
        }
    }
    if (!st.error_occurred() && b.screen.picture() != captured) {
        st.SkipWithError("the capture drew another picture");
    }
}

void BM_CaptureMarkersOff(benchmark::State& st) {
    Capture(st, false);
}
void BM_CaptureMarkersOn(benchmark::State& st) {
    Capture(st, true);
}

BENCHMARK(BM_CursorKeyMarkersOff);
BENCHMARK(BM_CursorKeyMarkersOn);
BENCHMARK(BM_CaptureMarkersOff)->UseManualTime();
BENCHMARK(BM_CaptureMarkersOn)->UseManualTime();
BENCHMARK(BM_TurnBoard);
BENCHMARK(BM_StartUpToFirstPicture);

}  // namespace
