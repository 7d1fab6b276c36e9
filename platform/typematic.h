// The typematic repeat of a PC keyboard, done by us instead of by SDL: the
// key pressed last repeats while it is held, first after 500 ms, then about
// 10.9 times a second. Times are milliseconds on any steady clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace chess {

class Typematic {
public:
    static constexpr std::uint64_t kDelayMs = 500;
    // 10.9 repeats a second: repeat n comes 10000 * n / 109 ms after the
    // first, so the rate does not drift.
    static constexpr std::uint64_t kRateTenthsPerSecond = 109;

    // A key went down. Its key string may be empty and come later, with the
    // text it typed (SetKey). Any other key stops repeating.
    void Press(int scancode, std::string key, std::uint64_t now_ms);
    // The key string of the key that is down, once its text has arrived.
    void SetKey(std::string key);
    // A key went up; only the repeating key's release stops the repeat.
    void Release(int scancode);
    // Focus lost, or anything else after which no key is known to be down.
    void Stop();

    // When the next repeat is due, if a key with a key string is held.
    std::optional<std::uint64_t> NextDueMs() const;
    // The repeated key string if a repeat is due at now_ms, else empty. A
    // poll that comes late gets one repeat, not the ones it missed.
    std::string Take(std::uint64_t now_ms);

private:
    std::uint64_t DueMs(std::uint64_t repeat) const {
        return pressed_ms_ + kDelayMs + repeat * 10000 / kRateTenthsPerSecond;
    }

    bool held_ = false;
    int scancode_ = 0;
    std::string key_;
    std::uint64_t pressed_ms_ = 0;
    std::uint64_t next_repeat_ = 0;
};

}  // namespace chess
