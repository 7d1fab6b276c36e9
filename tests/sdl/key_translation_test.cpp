/*
 * Checks how SDL key data becomes what the game reads: a pressed key or typed text becomes a DOS
 * key string, and a few keys become window commands instead. The tests walk tables of plain
 * values, so no window or event queue is needed. An empty expected string means the input is
 * dropped. The key table and the text table fit together: a letter gives nothing as a key and its
 * character as text, while Space gives a string as a key and nothing as text. One keystroke that
 * SDL reports both ways therefore counts once.
 */
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <string>

namespace chess::sdl {
namespace {

// Built by count and character because a literal would end at its first NUL. Adding "H" gives a
// string of length 2, NUL then H.
const std::string kNul(1, '\0');

// One keystroke as SDL reports it, with the position on the keyboard and the layout's key given
// separately, since the translation takes both.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode key;
    Uint16 modifiers;
    // Must be a std::string: a C string could not tell a key string that starts with NUL from the
    // empty one that means dropped.
    std::string expected;
};

// Cursor and function keys expect two characters, NUL and a code. F1 to F10 use ten consecutive
// ASCII characters, from ';' (0x3B) to 'D' (0x44). The keypad rows expect the same strings as the
// cursor keys when exactly one of Num Lock and Shift is on together with the other, or neither is:
// KP8 alone and Shift+KP8 with Num Lock both give NUL and H.
TEST(KeyStringForKeyTest, GivesTheDosKeyStrings) {
    constexpr Uint16 kNone = KMOD_NONE;
    const KeyCase cases[] = {
        {"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, kNul + "H"},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, kNul + "P"},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone, kNul + "M"},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, kNul + "K"},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, kNul + "G"},
        {"End", SDL_SCANCODE_END, SDLK_END, kNone, kNul + "O"},
        {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, kNul + "I"},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, kNul + "Q"},
        {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, kNul + "R"},
        {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, kNul + "S"},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, kNul + ";"},
        {"F2", SDL_SCANCODE_F2, SDLK_F2, kNone, kNul + "<"},
        {"F3", SDL_SCANCODE_F3, SDLK_F3, kNone, kNul + "="},
        {"F4", SDL_SCANCODE_F4, SDLK_F4, kNone, kNul + ">"},
        {"F5", SDL_SCANCODE_F5, SDLK_F5, kNone, kNul + "?"},
        {"F6", SDL_SCANCODE_F6, SDLK_F6, kNone, kNul + "@"},
        {"F7", SDL_SCANCODE_F7, SDLK_F7, kNone, kNul + "A"},
        {"F8", SDL_SCANCODE_F8, SDLK_F8, kNone, kNul + "B"},
        {"F9", SDL_SCANCODE_F9, SDLK_F9, kNone, kNul + "C"},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, kNul + "D"},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, " "},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, "\x1b"},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, "\r"},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, "\t"},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, "\b"},
        // Shift leaves the cursor keys and the control characters alone ...
        {"Shift+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, kNul + "H"},
        {"Shift+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_RSHIFT, " "},
        {"CapsLock+Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_CAPS, "\x1b"},
        // ... but makes other keys of F1..F10 and Tab, which are dropped.
        {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ""},
        {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, ""},
        {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, ""},
        {"Alt+F2", SDL_SCANCODE_F2, SDLK_F2, KMOD_LALT, ""},
        {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_RCTRL, ""},
        // The keypad: cursor keys while Num Lock is off, digits (as text)
        // while it is on; Shift swaps.
        {"KP8", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, kNul + "H"},
        {"KP2", SDL_SCANCODE_KP_2, SDLK_KP_2, kNone, kNul + "P"},
        {"KP6", SDL_SCANCODE_KP_6, SDLK_KP_6, kNone, kNul + "M"},
        {"KP4", SDL_SCANCODE_KP_4, SDLK_KP_4, kNone, kNul + "K"},
        {"KP7", SDL_SCANCODE_KP_7, SDLK_KP_7, kNone, kNul + "G"},
        {"KP1", SDL_SCANCODE_KP_1, SDLK_KP_1, kNone, kNul + "O"},
        {"KP9", SDL_SCANCODE_KP_9, SDLK_KP_9, kNone, kNul + "I"},
        {"KP3", SDL_SCANCODE_KP_3, SDLK_KP_3, kNone, kNul + "Q"},
        {"KP0", SDL_SCANCODE_KP_0, SDLK_KP_0, kNone, kNul + "R"},
        {"KP.", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNone, kNul + "S"},
        {"KP5", SDL_SCANCODE_KP_5, SDLK_KP_5, kNone, ""},
        {"KP8 NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, ""},
        {"Shift+KP8 NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, kNul + "H"},
        {"Shift+KP8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, ""},
        {"KP Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {"KP +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, ""},
        // Num Lock is the keypad's business only.
        {"Up with NumLock", SDL_SCANCODE_UP, SDLK_UP, KMOD_NUM, kNul + "H"},
        // Characters come as text; the rest has no DOS key string here.
        {"letter q", SDL_SCANCODE_Q, SDLK_q, kNone, ""},
        {"digit 1", SDL_SCANCODE_1, SDLK_1, kNone, ""},
        {"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, ""},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, ""},
        {"F13", SDL_SCANCODE_F13, SDLK_F13, kNone, ""},
        {"Left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, ""},
        {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kNone, ""},
        {"Menu", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, kNone, ""},
    };
    for (const KeyCase& c : cases) {
        // The comparison covers the length and the embedded NUL. The row's name identifies a
        // failure, as the strings themselves may not print.
        EXPECT_EQ(KeyStringForKey(c.scancode, c.key, c.modifiers), c.expected) << c.name;
    }
}

// Exactly one printable ASCII character passes. "ab" is dropped although both its characters are
// printable, and so are UTF-8 sequences of several bytes. Ctrl and left Alt drop a letter that
// right Alt would let through, since right Alt may be AltGr.
TEST(KeyStringForTextTest, PrintableAsciiAsTypedAndNothingElse) {
    struct Case {
        const char* text;
        Uint16 modifiers;
        std::string expected;
    };
    // Upper case arrives already made: "Q" stays "Q" under Shift or Caps Lock, and "H" without
    // modifiers is not turned into a cursor key, because it lacks the leading NUL.
    const Case cases[] = {
        {"q", KMOD_NONE, "q"},
        {"Q", KMOD_LSHIFT, "Q"},
        {"Q", KMOD_CAPS, "Q"},
        {"H", KMOD_NONE, "H"},
        {"#", KMOD_NONE, "#"},
        {"!", KMOD_RSHIFT, "!"},
        {"~", KMOD_NONE, "~"},
        {"8", KMOD_NUM, "8"},
        // AltGr (right Alt, or Mode on X11) types characters of the layout.
        {"@", KMOD_RALT, "@"},
        {"{", KMOD_MODE, "{"},
        // Space comes as a key, never twice.
        {" ", KMOD_NONE, ""},
        {"\t", KMOD_NONE, ""},
        {"\x7f", KMOD_NONE, ""},
        {"\xc3\xa9", KMOD_NONE, ""},                  // é
        {"\xe6\x97\xa5\xe6\x9c\xac", KMOD_NONE, ""},  // an input method's word
        {"ab", KMOD_NONE, ""},
        {"", KMOD_NONE, ""},
        {"q", KMOD_LCTRL, ""},
        {"q", KMOD_LALT, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyStringForText(c.text, c.modifiers), c.expected)
            << "text \"" << c.text << "\" modifiers " << c.modifiers;
    }
}

// The same key can be the game's or the window's, depending on the modifiers: Enter with either
// Alt toggles fullscreen, while Enter alone or with Ctrl gives no command. F12 keeps its command
// under Shift.
TEST(WindowCommandTest, F11AltEnterAndF12AreTheWindows) {
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        WindowCommand expected;
    };
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, WindowCommand::ToggleFullscreen},
        {SDLK_RETURN, KMOD_LALT, WindowCommand::ToggleFullscreen},
        {SDLK_RETURN, KMOD_RALT, WindowCommand::ToggleFullscreen},
        {SDLK_KP_ENTER, KMOD_LALT, WindowCommand::ToggleFullscreen},
        {SDLK_F12, KMOD_NONE, WindowCommand::ToggleLook},
        {SDLK_F12, KMOD_LSHIFT, WindowCommand::ToggleLook},
        {SDLK_RETURN, KMOD_NONE, WindowCommand::None},
        {SDLK_RETURN, KMOD_LCTRL, WindowCommand::None},
        {SDLK_F10, KMOD_NONE, WindowCommand::None},
        {SDLK_ESCAPE, KMOD_LALT, WindowCommand::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowCommandFor(c.key, c.modifiers), c.expected)
            << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers;
    }
}

}  // namespace
}  // namespace chess::sdl
