// The headless input: a fixed script of keys and presses. Like
// ScriptedKeyboard, a poll never comes back empty while inputs remain, and
// once they run out the next poll throws KeysExhausted.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/pointer.h"
#include "platform/scripted_keyboard.h"

namespace chess {

class ScriptedInput final : public InputSource {
public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<Input> inputs) : inputs_(std::move(inputs)) {}

    Input PollInput() override {
        if (next_ >= inputs_.size()) throw KeysExhausted{};
        return inputs_[next_++];
    }

    void Push(Input input) { inputs_.push_back(std::move(input)); }
    std::size_t inputs_read() const { return next_; }
    std::size_t inputs_left() const { return inputs_.size() - next_; }

private:
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
};

}  // namespace chess
