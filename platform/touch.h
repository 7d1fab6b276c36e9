// A finger on a touch screen, turned into pointer presses. A tap (the finger
// lifted within half a second) is a primary press where the finger went
// down; a finger held there for half a second is a secondary press, made as
// soon as the time is up, without waiting for it to lift. A finger that
// moves away from where it went down, or goes down or wanders off the
// picture, makes no press. One finger at a time: others are ignored while
// one is down. Times are milliseconds on any steady clock.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pointer.h"
#include "platform/viewport.h"

namespace chess {

class TouchPresses {
public:
    static constexpr std::uint64_t kLongPressMs = 500;
    // How far a finger may drift, in picture pixels either way, and still
    // press: a quarter of a square.
    static constexpr int kSlopPixels = 10;

    // A finger went down; `at` is the picture pixel under it, or nothing on
    // the bars.
    void Down(std::int64_t finger, std::optional<PicturePixel> at, std::uint64_t now_ms);
    void Move(std::int64_t finger, std::optional<PicturePixel> at);
    // The finger lifted: a tap's press, if it was one.
    std::optional<PointerPress> Up(std::int64_t finger, std::uint64_t now_ms);
    // The long press's secondary press once it is due.
    std::optional<PointerPress> Take(std::uint64_t now_ms);
    // When the finger down now becomes a long press, if one may.
    std::optional<std::uint64_t> NextDueMs() const;
    // The window lost focus or the touch was cancelled: no press.
    void Stop() { state_ = State::None; }

private:
    enum class State { None, Pressing, Spent };

    State state_ = State::None;
    std::int64_t finger_ = 0;
    PicturePixel at_;
    std::uint64_t down_ms_ = 0;
};

}  // namespace chess
