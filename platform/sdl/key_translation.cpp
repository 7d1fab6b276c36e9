#include "platform/sdl/key_translation.h"

#include "platform/keys.h"

namespace chess::sdl {

namespace {

constexpr Uint16 kCtrlOrLeftAlt = KMOD_CTRL | KMOD_LALT;

bool IsKeypad(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

// The keypad gives cursor keys while Num Lock is off, and digits while it is
// on; Shift swaps the two, as on a PC keyboard.
std::string KeypadKey(SDL_Scancode scancode, Uint16 modifiers) {
    if (scancode == SDL_SCANCODE_KP_ENTER) return std::string(1, kEnterChar);
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (num_lock != shift) return {};  // typing digits: they come as text
    switch (scancode) {
        case SDL_SCANCODE_KP_8:
            return ExtendedKey(kUpCode);
        case SDL_SCANCODE_KP_2:
            return ExtendedKey(kDownCode);
        case SDL_SCANCODE_KP_6:
            return ExtendedKey(kRightCode);
        case SDL_SCANCODE_KP_4:
            return ExtendedKey(kLeftCode);
        case SDL_SCANCODE_KP_7:
            return ExtendedKey(kHomeCode);
        case SDL_SCANCODE_KP_1:
            return ExtendedKey(kEndCode);
        case SDL_SCANCODE_KP_9:
            return ExtendedKey(kPgUpCode);
        case SDL_SCANCODE_KP_3:
            return ExtendedKey(kPgDnCode);
        case SDL_SCANCODE_KP_0:
            return ExtendedKey(kInsCode);
        case SDL_SCANCODE_KP_PERIOD:
            return ExtendedKey(kDelCode);
        default:
            return {};
    }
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
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    switch (key) {
        case SDLK_UP:
            return ExtendedKey(kUpCode);
        case SDLK_DOWN:
            return ExtendedKey(kDownCode);
        case SDLK_RIGHT:
            return ExtendedKey(kRightCode);
        case SDLK_LEFT:
            return ExtendedKey(kLeftCode);
        case SDLK_HOME:
            return ExtendedKey(kHomeCode);
        case SDLK_END:
            return ExtendedKey(kEndCode);
        case SDLK_PAGEUP:
            return ExtendedKey(kPgUpCode);
        case SDLK_PAGEDOWN:
            return ExtendedKey(kPgDnCode);
        case SDLK_INSERT:
            return ExtendedKey(kInsCode);
        case SDLK_DELETE:
            return ExtendedKey(kDelCode);
        case SDLK_SPACE:
            return std::string(1, kSpaceChar);
        case SDLK_ESCAPE:
            return std::string(1, kEscChar);
        case SDLK_RETURN:
            return std::string(1, kEnterChar);
        case SDLK_BACKSPACE:
            return std::string(1, kBackspaceChar);
        // Shift+Tab is the back-tab, another key.
        case SDLK_TAB:
            return shift ? std::string{} : std::string(1, kTabChar);
        default:
            break;
    }
    // F1..F10 are NUL and ';' to 'D'; with Shift they are other keys.
    if (key >= SDLK_F1 && key <= SDLK_F10 && !shift) {
        return ExtendedKey(static_cast<char>(kF1Code + (key - SDLK_F1)));
    }
    return {};
}

std::string KeyStringForText(std::string_view utf8, Uint16 modifiers) {
    if ((modifiers & kCtrlOrLeftAlt) != 0) return {};
    if (utf8.size() != 1) return {};
    const char ch = utf8.front();
    if (ch <= ' ' || ch > '~') return {};
    return std::string(1, ch);
}

}  // namespace chess::sdl
