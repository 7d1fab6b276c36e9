/*
 * Turns the page's key events and on-screen buttons into the type-ahead's presses and releases.
 * Both go by a position taken from the key's code or the button's name, so a release matches its
 * press even if the modifiers have changed since. Unfresh sees a key going down before Press does
 * and, while a fresh press is awaited, keeps it from Press.
 */
#include "platform/web/key_queue.h"

#include <string>
#include <utility>

namespace chess::web {

namespace {

std::string ButtonPosition(std::string_view name) {
    return "button " + std::string(name);
}

}  // namespace

KeyAction KeyQueue::KeyDown(std::string_view key, std::string_view code, unsigned modifiers,
                            bool repeat, std::uint64_t now_ms) {
    switch (TabCommandFor(key, modifiers)) {
        case TabCommand::ToggleFullscreen:
            return repeat ? KeyAction::Taken : KeyAction::ToggleFullscreen;
        case TabCommand::ToggleLook:
            return repeat ? KeyAction::Taken : KeyAction::ToggleLook;
        case TabCommand::None:
            break;
    }
    std::string key_string = KeyStringForDomKey(key, modifiers);
    const KeyAction action = key_string.empty() ? KeyAction::Ignore : KeyAction::Taken;
    // The browser's repeats stop here, before fresh_ or the type-ahead hears of them, yet a held
    // game key is still answered with Taken.
    if (repeat) return action;
    if (Unfresh(KeyPositionId(code), key_string)) return action;
    Press(KeyPositionId(code), std::move(key_string), now_ms);
    return action;
}

void KeyQueue::KeyUp(std::string_view code) {
    Release(KeyPositionId(code));
    fresh_.Up(KeyPositionId(code));
}

bool KeyQueue::Unfresh(int position, std::string& key_string) {
    // Asked even when nothing is awaited, so that fresh_ already knows which keys are held when a
    // wait begins.
    const bool fresh = fresh_.Down(position);
    if (!awaiting_fresh_) return false;
    // The fresh key starts what comes next, and does not repeat into it.
    if (fresh && !key_string.empty()) Push(std::move(key_string));
    return true;
}

bool KeyQueue::PressNamed(std::string_view name, std::uint64_t now_ms) {
    std::string key_string = KeyStringForName(name);
    if (key_string.empty()) return false;
    if (Unfresh(KeyPositionId(ButtonPosition(name)), key_string)) return true;
    Press(KeyPositionId(ButtonPosition(name)), std::move(key_string), now_ms);
    return true;
}

void KeyQueue::ReleaseNamed(std::string_view name) {
    Release(KeyPositionId(ButtonPosition(name)));
    fresh_.Up(KeyPositionId(ButtonPosition(name)));
}

}  // namespace chess::web
