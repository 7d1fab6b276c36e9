// The tab's input between the page's events and the game's polls: the keys
// and presses made ahead, in their order (as many as a PC's BIOS buffer holds
// keys), and the typematic repeat of the key held down, the same as in the
// desktop window. Times are milliseconds on the page's clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pointer.h"
#include "platform/touch.h"
#include "platform/typematic.h"
#include "platform/web/dom_keys.h"
#include "platform/web/fresh_press.h"

namespace chess::web {

// What the page does with a keydown after the game's side has seen it.
enum class KeyAction {
    Ignore = 0,            // not ours: the browser does with it what it does
    Taken = 1,             // the game's key: the browser does nothing with it
    ToggleFullscreen = 2,  // the tab's own keys
    ToggleLook = 3,
};

class KeyQueue {
public:
    static constexpr std::size_t kBufferKeys = 15;

    // A keydown of the page. `repeat` is the browser's own auto-repeat,
    // which is dropped: the typematic repeats the key instead.
    KeyAction KeyDown(std::string_view key, std::string_view code, unsigned modifiers, bool repeat,
                      std::uint64_t now_ms);
    void KeyUp(std::string_view code);
    // The page lost the focus: no key is known to be down any more.
    void Blur() {
        typematic_.Stop();
        touch_.Stop();
        fresh_.Clear();
    }

    // From now until the next input is taken, only a fresh press counts:
    // what was made ahead goes, the held key stops repeating, and a key
    // pressed while one is held is dropped (see FreshPress). Presses on
    // the picture always count.
    void AwaitFreshPress() {
        inputs_.clear();
        typematic_.Stop();
        awaiting_fresh_ = true;
    }

    // An on-screen key went down or up; named as in the table of named keys,
    // or by its one printable character. Returns whether it is a key.
    bool PressNamed(std::string_view name, std::uint64_t now_ms);
    void ReleaseNamed(std::string_view name);

    // A finger on the canvas, at a picture pixel (nothing off the picture):
    // a tap is a press, a finger held half a second a secondary press, as
    // on the desktop's touch screens.
    void TouchDown(std::int64_t finger, std::optional<PicturePixel> at, std::uint64_t now_ms);
    void TouchMove(std::int64_t finger, std::optional<PicturePixel> at);
    void TouchUp(std::int64_t finger, std::uint64_t now_ms);
    void TouchCancel() { touch_.Stop(); }

    // A key string or a press, after those made before it. Dropped when the
    // buffer is full.
    void Push(Input input);

    // The next key or press made ahead, else the repeat if one is due, else
    // the empty key string.
    Input Take(std::uint64_t now_ms);
    // When the held key repeats next, or a finger held down becomes a long
    // press, whichever comes first; nothing while neither may.
    std::optional<std::uint64_t> NextDueMs() const;
    bool empty() const { return inputs_.empty(); }

private:
    // Whether a key going down at `position` is dropped (or else taken as
    // the fresh press) while a fresh press is awaited.
    bool Unfresh(int position, std::string& key_string);

    std::deque<Input> inputs_;
    Typematic typematic_;
    TouchPresses touch_;
    FreshPress fresh_;
    bool awaiting_fresh_ = false;
};

}  // namespace chess::web
