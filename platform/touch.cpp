/*
 * Follows one finger through three states: Down starts Pressing, or Spent off the picture; Move or
 * a long press taken makes it Spent; Up ends either. A Spent finger still holds the place, so
 * others stay ignored until it lifts.
 */
#include "platform/touch.h"

#include <cstdlib>

namespace chess {

void TouchPresses::Down(std::int64_t finger, std::optional<PicturePixel> at, std::uint64_t now_ms) {
    if (state_ != State::None) return;
    finger_ = finger;
    down_ms_ = now_ms;
    if (!at) {
        // Tracked all the same, so that the finger's lift ends it.
        state_ = State::Spent;
        return;
    }
    at_ = *at;
    state_ = State::Pressing;
}

void TouchPresses::Move(std::int64_t finger, std::optional<PicturePixel> at) {
    if (state_ != State::Pressing || finger != finger_) return;
    // Each axis counts alone: 10 pixels off still presses, 11 does not, and coming back does not
    // help.
    if (!at || std::abs(at->x - at_.x) > kSlopPixels || std::abs(at->y - at_.y) > kSlopPixels) {
        state_ = State::Spent;
    }
}

std::optional<PointerPress> TouchPresses::Up(std::int64_t finger, std::uint64_t now_ms) {
    if (state_ == State::None || finger != finger_) return std::nullopt;
    const bool pressing = state_ == State::Pressing;
    state_ = State::None;
    if (!pressing) return std::nullopt;
    // A lift can come before Take was asked: down at 1000, up at 1500 is still a long press.
    return PointerPress{at_.x, at_.y, now_ms - down_ms_ >= kLongPressMs};
}

std::optional<PointerPress> TouchPresses::Take(std::uint64_t now_ms) {
    if (state_ != State::Pressing || now_ms - down_ms_ < kLongPressMs) return std::nullopt;
    // Spent, so that the lift makes no second press.
    state_ = State::Spent;
    return PointerPress{at_.x, at_.y, true};
}

std::optional<std::uint64_t> TouchPresses::NextDueMs() const {
    if (state_ != State::Pressing) return std::nullopt;
    return down_ms_ + kLongPressMs;
}

}  // namespace chess
