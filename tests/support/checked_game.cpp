/*
 * Drives one game key by key and stops at the first check that finds a fault. Play starts the
 * game, then looks at the phase before and after a key to decide which check is due, if any. The
 * overload for a list of keys feeds the same loop.
 */
#include "tests/support/checked_game.h"

#include <cstddef>
#include <utility>

#include "checks/invariants.h"
#include "control/main_loop.h"

namespace chess {

std::vector<std::string> CheckedGame::Check(CheckPoint point, const std::string& where) {
    std::vector<std::string> faults = CheckInvariants(game_.state, screen_, point, watch_);
    // The place is added to real faults alone, so an empty result still means the check passed.
    if (!faults.empty()) faults.insert(faults.begin(), where);
    return faults;
}

std::vector<std::string> CheckedGame::Play(const NextKey& next_key) {
    // A second call returns a fault, not an empty list that would read as a pass.
    if (played_) return {"this game has been played already"};
    played_ = true;
    Start(game_);
    ++cycles_;
    if (auto faults = Check(CheckPoint::AfterRefresh, "after cycle 1"); !faults.empty()) {
        return faults;
    }
    while (game_.phase != Phase::Exited) {
        std::optional<std::string> key = next_key();
        if (!key) break;
        ++keys_played_;
        if (!key->empty()) ++keys_read_;
        // Taken before the key is played: a key that leaves the game in the same promotion wait or
        // exit question brings no second check.
        const Phase before = game_.phase;
        PlayKey(game_, *key);
        const Phase after = game_.phase;
        std::vector<std::string> faults;
        if (after == Phase::Main && !game_.state.LastKey.empty()) {
            // The key ended the wait (it is kept in LastKey): the next cycle
            // ran.
            ++cycles_;
            faults = Check(CheckPoint::AfterRefresh, "after cycle " + std::to_string(cycles_));
        } else if (after != before && after == Phase::Promotion) {
            faults = Check(CheckPoint::InWait,
                           "in the promotion wait of cycle " + std::to_string(cycles_));
        } else if (after != before && after == Phase::ExitQuestion) {
            faults = Check(CheckPoint::InWait,
                           "in the exit question of cycle " + std::to_string(cycles_));
        }
        if (!faults.empty()) return faults;
    }
    return {};
}

std::vector<std::string> CheckedGame::Play(const std::vector<std::string>& keys) {
    std::size_t next = 0;
    // Holding both by reference is sound because Play returns before they go out of scope.
    return Play([&keys, &next]() -> std::optional<std::string> {
        if (next >= keys.size()) return std::nullopt;
        return keys[next++];
    });
}

}  // namespace chess
