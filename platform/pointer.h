// Presses of a pointer (a mouse button, a finger on a touch screen), and
// what the player did as one type, in order with the typed keys.
// The game itself only ever reads keys: control/pointer.h turns a press into
// the keys a player would have typed.
#pragma once

#include <string>
#include <variant>

namespace chess {

// A press on the picture, in the picture's own pixels (x 0..639, y 0..349).
// A backend turns its window's coordinates into these and drops presses on
// the bars around the picture; the mapping ignores any press outside it.
struct PointerPress {
    int x = 0;
    int y = 0;
    bool secondary = false;  // right button, or a long press on a touch screen
    bool operator==(const PointerPress&) const = default;
};

// One thing the player did: a key string (one character, or NUL followed
// by the scan-code character of a function or cursor key, as a DOS keyboard
// gives it), or a press. The backends hand these to the game runner
// (control/runner.h), one at a time, in the order they were made.
using Input = std::variant<std::string, PointerPress>;

// Whether an input is the empty key string, that is nothing.
inline bool IsNothing(const Input& input) {
    const auto* key = std::get_if<std::string>(&input);
    return key != nullptr && key->empty();
}

}  // namespace chess
