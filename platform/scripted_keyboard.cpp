/*
 * Hands out scripted keys in order, running the hook before next_ counts the key.
 */
#include "platform/scripted_keyboard.h"

namespace chess {

std::string ScriptedKeyboard::PollKey() {
    if (next_ >= keys_.size()) throw KeysExhausted{};
    const std::size_t index = next_;
    if (hook_) hook_(index);
    ++next_;
    return keys_[index];
}

}  // namespace chess
