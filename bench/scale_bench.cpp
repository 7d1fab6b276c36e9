// Cost of turning the 640x350 picture into a window's 32-bit pixels: all of
// it, and only what a cursor key changed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "control/commands.h"
#include "control/main_loop.h"
#include "platform/changed_areas.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/scaler.h"
#include "platform/viewport.h"

namespace {

using namespace chess;

constexpr const std::array<std::uint32_t, 16>& kPalette = kEgaPaletteRgb;

// The picture of a started game after its first cycle: board, pieces,
// panel and cursor box.
Screen::Picture StartedPicture() {
    Screen screen;
    Game game{screen};
    Start(game);
    return screen.picture();
}

void Scale(benchmark::State& st, int width, int height, PixelLook look) {
    const Screen::Picture picture = StartedPicture();
    const Rect rect = FitPicture(width, height, look);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (auto _ : st) {
        ScalePicture(picture, kPalette, rect, kPalette[0], pixels.data(), width, height, width);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    const double frame_pixels = static_cast<double>(width) * height;
    st.SetBytesProcessed(st.iterations() *
                         static_cast<std::int64_t>(pixels.size() * sizeof(pixels[0])));
    st.counters["pixels"] =
        benchmark::Counter(frame_pixels, benchmark::Counter::kIsIterationInvariantRate);
}

// Twice the picture with square pixels: the whole 1280x700 window.
void BM_ScaleSquare2x(benchmark::State& st) {
    Scale(st, 1280, 700, PixelLook::Square);
}

// The monitor's 4:3 look filling a 1280x960 window: 2x across, 960/350
// (about 2.74) down.
void BM_ScaleMonitor4x3(benchmark::State& st) {
    Scale(st, 1280, 960, PixelLook::Monitor4x3);
}

// What the window scales again after a cursor key: the changed rows of the
// picture of a started game after Right, then after Left (back), as window
// areas. The game's own cycle is not timed (see the cycle benchmarks).
void CursorKeyAreas(benchmark::State& st, int width, int height, PixelLook look) {
    Screen screen;
    Game game{screen};
    Start(game);
    screen.ForgetChanges();
    struct Step {
        Screen::Picture picture;
        std::vector<Rect> areas;
    };
    std::array<Step, 2> steps;
    const Rect rect = FitPicture(width, height, look);
    for (Step& step : steps) {
        game.state.LastKey = ExtendedKey(&step == &steps[0] ? kRightCode : kLeftCode);
        HandleKey(game);
        RefreshBoard(game);
        step.picture = screen.picture();
        for (const Rect& area : ChangedAreas(screen.changes())) {
            step.areas.push_back(WindowArea(area, rect));
        }
        screen.ForgetChanges();
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    ScalePicture(steps[1].picture, kPalette, rect, kPalette[0], pixels.data(), width, height,
                 width);
    std::int64_t scaled = 0;
    std::size_t next = 0;
    for (auto _ : st) {
        const Step& step = steps[next];
        next ^= 1;
        for (const Rect& area : step.areas) {
            ScalePictureArea(step.picture, kPalette, rect, kPalette[0], pixels.data(), width,
                             height, width, area);
            scaled += std::int64_t{area.w} * area.h;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    st.counters["window_pixels"] =
        benchmark::Counter(static_cast<double>(scaled), benchmark::Counter::kAvgIterations);
    st.counters["areas"] = static_cast<double>(steps[0].areas.size());
}

void BM_CursorKeyAreasSquare2x(benchmark::State& st) {
    CursorKeyAreas(st, 1280, 700, PixelLook::Square);
}

void BM_CursorKeyAreasMonitor4x3(benchmark::State& st) {
    CursorKeyAreas(st, 1280, 960, PixelLook::Monitor4x3);
}

// What the window does first at each present: the screen's changes as
// rectangles, after a cursor key (Right and Left in turn on a started game),
// and when nothing changed.
void FindChanges(benchmark::State& st, bool cursor_key) {
    Screen screen;
    Game game{screen};
    Start(game);
    screen.ForgetChanges();
    std::array<Screen::Changes, 2> steps;
    for (Screen::Changes& step : steps) {
        if (cursor_key) {
            game.state.LastKey = ExtendedKey(&step == &steps[0] ? kRightCode : kLeftCode);
            HandleKey(game);
            RefreshBoard(game);
        }
        step = screen.changes();
        screen.ForgetChanges();
    }
    std::size_t next = 0;
    std::size_t areas = 0;
    for (auto _ : st) {
        areas = ChangedAreas(steps[next]).size();
        next ^= 1;
        benchmark::DoNotOptimize(areas);
    }
    st.counters["areas"] = static_cast<double>(areas);
}

void BM_FindChangesCursorKey(benchmark::State& st) {
    FindChanges(st, true);
}

void BM_FindChangesNone(benchmark::State& st) {
    FindChanges(st, false);
}

BENCHMARK(BM_ScaleSquare2x);
BENCHMARK(BM_ScaleMonitor4x3);
BENCHMARK(BM_CursorKeyAreasSquare2x);
BENCHMARK(BM_CursorKeyAreasMonitor4x3);
BENCHMARK(BM_FindChangesCursorKey);
BENCHMARK(BM_FindChangesNone);

}  // namespace
