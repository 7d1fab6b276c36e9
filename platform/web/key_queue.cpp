#include "platform/web/key_queue.h"

#include <algorithm>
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
    if (repeat) return action;
    if (Unfresh(KeyPositionId(code), key_string)) return action;
    // Every press, modifiers included, takes over the repeat.
    typematic_.Press(KeyPositionId(code), key_string, now_ms);
    if (!key_string.empty()) Push(std::move(key_string));
    return action;
}

void KeyQueue::KeyUp(std::string_view code) {
    typematic_.Release(KeyPositionId(code));
    fresh_.Up(KeyPositionId(code));
}

bool KeyQueue::Unfresh(int position, std::string& key_string) {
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
    typematic_.Press(KeyPositionId(ButtonPosition(name)), key_string, now_ms);
    Push(std::move(key_string));
    return true;
}

void KeyQueue::ReleaseNamed(std::string_view name) {
    typematic_.Release(KeyPositionId(ButtonPosition(name)));
    fresh_.Up(KeyPositionId(ButtonPosition(name)));
}

void KeyQueue::Push(Input input) {
    if (inputs_.size() < kBufferKeys) inputs_.push_back(std::move(input));
}

void KeyQueue::TouchDown(std::int64_t finger, std::optional<PicturePixel> at,
                         std::uint64_t now_ms) {
    touch_.Down(finger, at, now_ms);
}

void KeyQueue::TouchMove(std::int64_t finger, std::optional<PicturePixel> at) {
    touch_.Move(finger, at);
}

void KeyQueue::TouchUp(std::int64_t finger, std::uint64_t now_ms) {
    if (const auto press = touch_.Up(finger, now_ms)) Push(*press);
}

std::optional<std::uint64_t> KeyQueue::NextDueMs() const {
    const auto key = typematic_.NextDueMs();
    const auto touch = touch_.NextDueMs();
    if (key && touch) return std::min(*key, *touch);
    return key ? key : touch;
}

Input KeyQueue::Take(std::uint64_t now_ms) {
    if (const auto press = touch_.Take(now_ms)) Push(*press);
    if (inputs_.empty()) return typematic_.Take(now_ms);
    Input input = std::move(inputs_.front());
    inputs_.pop_front();
    awaiting_fresh_ = false;
    return input;
}

}  // namespace chess::web
