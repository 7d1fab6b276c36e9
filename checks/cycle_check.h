// The invariants in the programs themselves: builds with
// CHESS_CHECK_INVARIANTS (Debug builds by default) check them after every
// cycle of the main loop and stop loudly at the first broken rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checks/invariants.h"
#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

class CycleCheck {
public:
    // After a cycle's refresh: when a rule is broken, writes the cycle and
    // every fault to standard error and aborts.
    void AfterRefresh(const GameState& state, const Screen& screen);
    std::uint64_t cycles() const { return cycles_; }

private:
    PictureWatch watch_;
    std::uint64_t cycles_ = 0;
};

// The message AfterRefresh writes before it aborts.
std::string BrokenRuleMessage(std::uint64_t cycle, const std::vector<std::string>& faults);

}  // namespace chess
