#include "platform/sdl/key_translation.h"

#include <cstddef>
#include <string_view>

#include "platform/keys.h"

namespace chess::sdl {

namespace {

constexpr Uint16 kCtrlOrLeftAlt = KMOD_CTRL | KMOD_LALT;

// Where the table of named keys has this name (its size where it has none).
// An index, not a pointer: a pointer compared in a constant expression is
// refused where the compiler instruments pointers (g++'s sanitizers).
constexpr std::size_t Named(std::string_view name) {
    for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
        if (kNamedKeys[i].name == name) return i;
    }
    return kNamedKeys.size();
}

// An SDL key (by keycode, or by scancode on the keypad) and the named key it
// gives; with Shift held, a key that Shift makes another key gives none.
template <typename SdlCode>
struct SdlKey {
    SdlCode sdl{};
    std::size_t named = kNamedKeys.size();
    bool shift_makes_another_key = false;
};

using ByKeycode = SdlKey<SDL_Keycode>;
using ByScancode = SdlKey<SDL_Scancode>;

// Keys that type no character, by where the layout puts them. Shift+Tab is
// the back-tab, and Shift+F1..F10 are other keys still.
constexpr ByKeycode kKeys[] = {
    {SDLK_UP, Named("Up")},         {SDLK_DOWN, Named("Down")},
    {SDLK_RIGHT, Named("Right")},   {SDLK_LEFT, Named("Left")},
    {SDLK_HOME, Named("Home")},     {SDLK_END, Named("End")},
    {SDLK_PAGEUP, Named("PgUp")},   {SDLK_PAGEDOWN, Named("PgDn")},
    {SDLK_INSERT, Named("Ins")},    {SDLK_DELETE, Named("Del")},
    {SDLK_SPACE, Named("Space")},   {SDLK_ESCAPE, Named("Esc")},
    {SDLK_RETURN, Named("Enter")},  {SDLK_BACKSPACE, Named("Backspace")},
    {SDLK_TAB, Named("Tab"), true}, {SDLK_F1, Named("F1"), true},
    {SDLK_F2, Named("F2"), true},   {SDLK_F3, Named("F3"), true},
    {SDLK_F4, Named("F4"), true},   {SDLK_F5, Named("F5"), true},
    {SDLK_F6, Named("F6"), true},   {SDLK_F7, Named("F7"), true},
    {SDLK_F8, Named("F8"), true},   {SDLK_F9, Named("F9"), true},
    {SDLK_F10, Named("F10"), true},
};

// The keypad's cursor keys, by position: they are cursor keys while Num
// Lock is off, and type digits while it is on; Shift swaps the two, as on a
// PC keyboard. Its Enter is Enter either way.
constexpr ByScancode kKeypadCursorKeys[] = {
    {SDL_SCANCODE_KP_8, Named("Up")},    {SDL_SCANCODE_KP_2, Named("Down")},
    {SDL_SCANCODE_KP_6, Named("Right")}, {SDL_SCANCODE_KP_4, Named("Left")},
    {SDL_SCANCODE_KP_7, Named("Home")},  {SDL_SCANCODE_KP_1, Named("End")},
    {SDL_SCANCODE_KP_9, Named("PgUp")},  {SDL_SCANCODE_KP_3, Named("PgDn")},
    {SDL_SCANCODE_KP_0, Named("Ins")},   {SDL_SCANCODE_KP_PERIOD, Named("Del")},
};
constexpr ByScancode kKeypadEnter[] = {{SDL_SCANCODE_KP_ENTER, Named("Enter")}};

template <typename Table>
constexpr bool AllNamed(const Table& table) {
    for (const auto& key : table) {
        if (key.named >= kNamedKeys.size()) return false;
    }
    return true;
}
static_assert(AllNamed(kKeys) && AllNamed(kKeypadCursorKeys) && AllNamed(kKeypadEnter),
              "every key of the window's tables is in the table of named keys");

template <typename Table, typename SdlCode>
std::string Lookup(const Table& table, SdlCode code, bool shift) {
    for (const auto& key : table) {
        if (key.sdl != code) continue;
        if (shift && key.shift_makes_another_key) return {};
        return kNamedKeys[key.named].KeyString();
    }
    return {};
}

bool IsKeypad(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

std::string KeypadKey(SDL_Scancode scancode, Uint16 modifiers) {
    if (scancode == SDL_SCANCODE_KP_ENTER) return Lookup(kKeypadEnter, scancode, false);
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (num_lock != shift) return {};  // typing digits: they come as text
    return Lookup(kKeypadCursorKeys, scancode, false);
}

}  // namespace

WindowCommand WindowCommandFor(SDL_Keycode key, Uint16 modifiers) {
    if (key == SDLK_F11) return WindowCommand::ToggleFullscreen;
    if (key == SDLK_F12) return WindowCommand::ToggleLook;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) {
        return WindowCommand::ToggleFullscreen;
    }
    return WindowCommand::None;
}

std::string KeyStringForKey(SDL_Scancode scancode, SDL_Keycode key, Uint16 modifiers) {
    // With Ctrl or Alt a DOS keyboard gives other codes, none of which the
    // game knows: drop them rather than pass the plain key on.
    if ((modifiers & (KMOD_CTRL | KMOD_ALT)) != 0) return {};
    if (IsKeypad(scancode)) return KeypadKey(scancode, modifiers);
    return Lookup(kKeys, key, (modifiers & KMOD_SHIFT) != 0);
}

std::string KeyStringForText(std::string_view utf8, Uint16 modifiers) {
    if ((modifiers & kCtrlOrLeftAlt) != 0) return {};
    if (utf8.size() != 1) return {};
    const char ch = utf8.front();
    if (ch <= ' ' || ch > '~') return {};
    return std::string(1, ch);
}

}  // namespace chess::sdl
