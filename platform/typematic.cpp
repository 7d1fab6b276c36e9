/*
 * Repeats the last key pressed while it is held, counting repeats from the press, so that late
 * polls do not shift later ones.
 */
#include "platform/typematic.h"

#include <utility>

namespace chess {

void Typematic::Press(int scancode, std::string key, std::uint64_t now_ms) {
    held_ = true;
    scancode_ = scancode;
    key_ = std::move(key);
    pressed_ms_ = now_ms;
    next_repeat_ = 0;
}

void Typematic::SetKey(std::string key) {
    // Text that arrives after the release must not bring a key back.
    if (held_) key_ = std::move(key);
}

void Typematic::Release(int scancode) {
    if (held_ && scancode == scancode_) Stop();
}

void Typematic::Stop() {
    held_ = false;
    key_.clear();
}

std::optional<std::uint64_t> Typematic::NextDueMs() const {
    if (!held_ || key_.empty()) return std::nullopt;
    return DueMs(next_repeat_);
}

std::string Typematic::Take(std::uint64_t now_ms) {
    const std::optional<std::uint64_t> due = NextDueMs();
    if (!due || now_ms < *due) return {};
    // Skip the repeats a late poll has missed.
    while (DueMs(next_repeat_ + 1) <= now_ms) {
        // If repeats 0, 1 and 2 are all due, this stops at 2: one key is returned, and 3 comes
        // next.
        ++next_repeat_;
    }
    ++next_repeat_;
    return key_;
}

}  // namespace chess
