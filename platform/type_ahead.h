// What the player did ahead of the game, kept until the game asks: keys and
// presses in their order, as many as a PC's BIOS buffer holds keys, the
// typematic repeat of the key held down and the presses of a finger on a
// touch screen. The backends only translate their own events (SDL's, the
// page's) into these calls and wait for the next one; times are
// milliseconds on the backend's steady clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/pointer.h"
#include "platform/touch.h"
#include "platform/typematic.h"
#include "platform/viewport.h"

namespace chess {

class TypeAhead {
public:
    // Keys a PC's BIOS buffer holds before it drops what is typed ahead. A
    // press waiting in it takes one place, however many keys it becomes.
    static constexpr std::size_t kBufferKeys = 15;

    // Keys and presses that came in, and how many of them the full buffer
    // dropped (for benchmarks).
    struct Counts {
        std::uint64_t came_in = 0;
        std::uint64_t dropped = 0;
    };

    // A key went down at `position` (any number that tells one key of the
    // keyboard from another). Its key string may be empty: a key the game
    // has none for, or one whose character comes later as text (Text).
    // Every press, modifiers included, takes over the repeat.
    void Press(int position, std::string key, std::uint64_t now_ms);
    // The character the key down typed, as its key string.
    void Text(std::string key);
    // A key went up; only the repeating key's release stops the repeat.
    void Release(int position);
    // Focus lost: no key or finger is known to be down any more.
    void Stop() {
        typematic_.Stop();
        touch_.Stop();
    }

    // What was made ahead goes, and the held key stops repeating.
    void DropWaiting() {
        waiting_ = 0;
        typematic_.Stop();
    }

    // A finger at a picture pixel (nothing off the picture): a tap is a
    // press, a finger held down a secondary press.
    void TouchDown(std::int64_t finger, std::optional<PicturePixel> at, std::uint64_t now_ms) {
        touch_.Down(finger, at, now_ms);
    }
    void TouchMove(std::int64_t finger, std::optional<PicturePixel> at) { touch_.Move(finger, at); }
    void TouchUp(std::int64_t finger, std::uint64_t now_ms);
    void TouchCancel() { touch_.Stop(); }

    // A key string or a press, after those made before it; dropped when the
    // buffer is full.
    void Push(Input input);

    // Whether keys or presses wait, and the first of them.
    bool empty() const { return waiting_ == 0; }
    Input TakeWaiting();
    // The first key or press waiting (after a long press that has become
    // due), else the repeat if one is due, else the empty key string.
    Input Take(std::uint64_t now_ms);
    // When the held key repeats next, or a finger held down becomes a long
    // press, whichever comes first; nothing while neither may.
    std::optional<std::uint64_t> NextDueMs() const;

    Counts counts() const { return counts_; }

private:
    // A ring of the buffer's places: `waiting_` of them from `first_`.
    std::array<Input, kBufferKeys> inputs_{};
    std::size_t first_ = 0;
    std::size_t waiting_ = 0;
    Typematic typematic_;
    TouchPresses touch_;
    Counts counts_;
};

}  // namespace chess
