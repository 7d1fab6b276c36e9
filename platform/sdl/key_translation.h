// From SDL's keyboard events to the key strings of a DOS keyboard: NUL and
// the scan-code character for cursor and function keys, the character for
// the rest. Characters come from SDL's text input, so Shift, Caps Lock and
// the keyboard layout are the user's own; everything else from key events.
#pragma once

#include <SDL_keyboard.h>

#include <string>
#include <string_view>

namespace chess::sdl {

// Keys the window keeps for itself; the game never sees them.
enum class WindowCommand { None, ToggleFullscreen, ToggleLook };

// F11 and Alt+Enter switch fullscreen, F12 the pixel look.
WindowCommand WindowCommandFor(SDL_Keycode key, Uint16 modifiers);

// The key string of a key press that types no character: cursor, editing
// and function keys (on the keypad too while it is not typing digits),
// Space, Esc, Enter, Tab and Backspace. Empty for keys that arrive as text
// instead and for keys the game has no string for.
std::string KeyStringForKey(SDL_Scancode scancode, SDL_Keycode key, Uint16 modifiers);

// The key string of typed text: one printable ASCII character other than
// space (which comes as a key). Empty for anything else: characters outside
// ASCII, an input method's words, and text typed with Ctrl or left Alt held.
std::string KeyStringForText(std::string_view utf8, Uint16 modifiers);

}  // namespace chess::sdl
