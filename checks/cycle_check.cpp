/*
 * Counts main-loop cycles and checks the game after each refresh, keeping one PictureWatch across
 * calls so that later checks skip unchanged rows.
 */
#include "checks/cycle_check.h"

#include <cstdio>
#include <cstdlib>

namespace chess {

std::string BrokenRuleMessage(std::uint64_t cycle, const std::vector<std::string>& faults) {
    std::string message = "broken game invariant after cycle " + std::to_string(cycle) + ":\n";
    for (const std::string& fault : faults)
        message += "  " + fault + "\n";
    return message;
}

void CycleCheck::AfterRefresh(const GameState& state, const Screen& screen) {
    ++cycles_;
    const std::vector<std::string> faults =
        CheckInvariants(state, screen, CheckPoint::AfterRefresh, watch_);
    if (faults.empty()) return;
    std::fputs(BrokenRuleMessage(cycles_, faults).c_str(), stderr);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace chess
