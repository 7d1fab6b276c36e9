// A browser's key events as the game's keys. The browser names a key by its
// DOM `key` value (what it types, after Shift, Caps Lock and the layout) and
// its `code` (where it sits on the keyboard). Nothing here needs a browser,
// so the translation is tested like any other code.
#pragma once

#include <string>
#include <string_view>

namespace chess::web {

// KeyboardEvent modifier states, as the page passes them in one number.
enum DomModifier : unsigned {
    kDomShift = 1,
    kDomCtrl = 2,
    kDomAlt = 4,
    kDomMeta = 8,
    kDomAltGraph = 16,
};

// What the tab does itself with a key, before the game sees any.
enum class TabCommand { None, ToggleFullscreen, ToggleLook };

TabCommand TabCommandFor(std::string_view key, unsigned modifiers);

// The key string of a keydown, as the desktop window gives it for the same
// key, or empty for a key the game has no key string for (modifiers alone,
// Ctrl or Alt chords, characters outside ASCII, dead keys).
std::string KeyStringForDomKey(std::string_view key, unsigned modifiers);

// The key string of an on-screen key, by its name in the table of named
// keys or as one printable character; empty for anything else.
std::string KeyStringForName(std::string_view name);

// A number that tells one key position (its `code`) from another, for the
// typematic repeat. Never 0.
int KeyPositionId(std::string_view code);

}  // namespace chess::web
