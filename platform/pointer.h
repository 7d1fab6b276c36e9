// Presses of a pointer (a mouse button, a finger on a touch screen) and the
// one queue a backend hands them in through, in order with the typed keys.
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

// One thing the player did: a key string, as Keyboard::PollKey gives it
// (never empty), or a press.
using Input = std::variant<std::string, PointerPress>;

// Where a backend's keys and presses come from, in the order they were made.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Returns the next waiting input, or the empty key string when nothing is
    // waiting. As with Keyboard::PollKey, a backend may sleep in here until
    // something happens, and may end the program by throwing ProgramExit.
    virtual Input PollInput() = 0;
};

// Whether an input is the empty key string, that is nothing.
inline bool IsNothing(const Input& input) {
    const auto* key = std::get_if<std::string>(&input);
    return key != nullptr && key->empty();
}

}  // namespace chess
