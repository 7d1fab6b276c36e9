// The tab's input between the page's events and the game's polls: the page's
// key events translated for the type-ahead, which keeps the keys and presses
// made ahead and repeats the held key as in the desktop window. Times are
// milliseconds on the page's clock.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/type_ahead.h"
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

// The page's keys as the type-ahead's presses and releases; the finger and
// the presses on the canvas go to the type-ahead as they are.
class KeyQueue final : public TypeAhead {
public:
    // A keydown of the page. `repeat` is the browser's own auto-repeat,
    // which is dropped: the typematic repeats the key instead.
    KeyAction KeyDown(std::string_view key, std::string_view code, unsigned modifiers, bool repeat,
                      std::uint64_t now_ms);
    void KeyUp(std::string_view code);
    // The page lost the focus: no key is known to be down any more.
    void Blur() {
        Stop();
        fresh_.Clear();
    }

    // From now until the next input is taken, only a fresh press counts:
    // what was made ahead goes, the held key stops repeating, and a key
    // pressed while one is held is dropped (see FreshPress). Presses on
    // the picture always count.
    void AwaitFreshPress() {
        DropWaiting();
        awaiting_fresh_ = true;
    }

    // An on-screen key went down or up; named as in the table of named keys,
    // or by its one printable character. Returns whether it is a key.
    bool PressNamed(std::string_view name, std::uint64_t now_ms);
    void ReleaseNamed(std::string_view name);

    // As the type-ahead's, and the fresh press awaited is had.
    Input Take(std::uint64_t now_ms) {
        Input input = TypeAhead::Take(now_ms);
        if (!IsNothing(input)) awaiting_fresh_ = false;
        return input;
    }

private:
    // Whether a key going down at `position` is dropped (or else taken as
    // the fresh press) while a fresh press is awaited.
    bool Unfresh(int position, std::string& key_string);

    FreshPress fresh_;
    bool awaiting_fresh_ = false;
};

}  // namespace chess::web
