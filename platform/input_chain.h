// The inputs of a script first, then those of another source: a key script
// played as if it were typed, before the player's own keys. While the
// script lasts the other source is not asked (a window is then not shown).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/pointer.h"

namespace chess {

class ChainedInput final : public InputSource {
public:
    ChainedInput(std::vector<Input> first, InputSource& then)
        : first_(std::move(first)), then_(then) {}

    Input PollInput() override {
        if (next_ < first_.size()) return std::move(first_[next_++]);
        return then_.PollInput();
    }
    std::size_t first_left() const { return first_.size() - next_; }

private:
    std::vector<Input> first_;
    std::size_t next_ = 0;
    InputSource& then_;
};

}  // namespace chess
