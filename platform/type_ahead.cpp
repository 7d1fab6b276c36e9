/*
 * Gathers keys, text and finger presses into one ring, which Take empties before it asks for a
 * repeat. Repeats are made on demand and never fill the ring.
 */
#include "platform/type_ahead.h"

#include <algorithm>
#include <utility>

namespace chess {

void TypeAhead::Press(int position, std::string key, std::uint64_t now_ms) {
    // Comes before the move below, which empties key. An empty key still ends the repeat of the
    // one before.
    typematic_.Press(position, key, now_ms);
    if (!key.empty()) Push(std::move(key));
}

void TypeAhead::Text(std::string key) {
    typematic_.SetKey(key);
    Push(std::move(key));
}

void TypeAhead::Release(int position) {
    typematic_.Release(position);
}

void TypeAhead::TouchUp(std::int64_t finger, std::uint64_t now_ms) {
    if (const auto press = touch_.Up(finger, now_ms)) Push(*press);
}

void TypeAhead::Push(Input input) {
    ++counts_.came_in;
    if (waiting_ < kBufferKeys) {
        // With first_ 13 and 4 waiting, the next place is 17 % 15 = 2.
        inputs_[(first_ + waiting_) % kBufferKeys] = std::move(input);
        ++waiting_;
    } else {
        ++counts_.dropped;
    }
}

Input TypeAhead::TakeWaiting() {
    // Something must be waiting: at 0, waiting_ would wrap around.
    Input input = std::move(inputs_[first_]);
    first_ = (first_ + 1) % kBufferKeys;
    --waiting_;
    return input;
}

Input TypeAhead::Take(std::uint64_t now_ms) {
    if (const auto press = touch_.Take(now_ms)) Push(*press);
    if (empty()) return typematic_.Take(now_ms);
    return TakeWaiting();
}

std::optional<std::uint64_t> TypeAhead::NextDueMs() const {
    const auto key = typematic_.NextDueMs();
    const auto touch = touch_.NextDueMs();
    if (key && touch) return std::min(*key, *touch);
    return key ? key : touch;
}

}  // namespace chess
