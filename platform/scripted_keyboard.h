// The headless keyboard: a fixed script of key strings. While keys remain a
// poll never comes back empty; once they run out the next poll throws
// KeysExhausted, which unwinds the game to whoever started it, leaving the
// game where it was waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace chess {

struct KeysExhausted {};

class ScriptedKeyboard final : public Keyboard {
public:
    // Called with the index of a key just before the poll returns it.
    using ReadHook = std::function<void(std::size_t index)>;

    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(std::vector<std::string> keys) : keys_(std::move(keys)) {}

    std::string PollKey() override;

    void Push(std::string key) { keys_.push_back(std::move(key)); }
    void SetReadHook(ReadHook hook) { hook_ = std::move(hook); }
    std::size_t keys_read() const { return next_; }
    std::size_t keys_left() const { return keys_.size() - next_; }

private:
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    ReadHook hook_;
};

}  // namespace chess
