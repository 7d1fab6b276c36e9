/*
 * Drives a game through start-up and then cycle after cycle, stopping at the first broken
 * invariant. Play checks between the refresh and the wait for a key, while waits inside a command
 * are reached through the Tap, which stands between the game and its keys. Faults found there
 * leave the command as a Broken exception, which Play turns back into the list it returns.
 */
#include "tests/support/checked_game.h"

#include <utility>

#include "checks/invariants.h"
#include "control/main_loop.h"
#include "platform/scripted_keyboard.h"

namespace chess {

std::string CheckedGame::Tap::NextKey(const KeyWait& wait) {
    const Phase phase = wait.phase;
    // The flag holds until NewCycle, so a wait polled a hundred times is checked on its first poll
    // alone.
    if (!checked_wait_ && (phase == Phase::Promotion || phase == Phase::ExitQuestion)) {
        checked_wait_ = true;
        std::vector<std::string> faults =
            CheckInvariants(owner_.game_.state, owner_.screen_, CheckPoint::InWait, owner_.watch_);
        if (!faults.empty()) {
            faults.insert(faults.begin(),
                          phase == Phase::Promotion
                              ? "in the promotion wait of cycle " + std::to_string(owner_.cycles_)
                              : "in the exit question of cycle " + std::to_string(owner_.cycles_));
            throw Broken{std::move(faults)};
        }
    }
    // Counted before the call, so a poll that throws KeysExhausted is included; an empty key
    // counts as a poll but not as a key read.
    ++polls_;
    std::string key = keys_.NextKey(wait);
    if (!key.empty()) ++keys_read_;
    return key;
}

std::vector<std::string> CheckedGame::Play() {
    if (played_) return {"this game has been played already"};
    played_ = true;
    try {
        StartUp(game_);
        for (;;) {
            // The cycle of MainLoop, with the check between its two halves.
            RefreshBoard(game_);
            // Raised before both checks, so faults from either name the same cycle, the first
            // being 1.
            ++cycles_;
            tap_.NewCycle();
            std::vector<std::string> faults =
                CheckInvariants(game_.state, screen_, CheckPoint::AfterRefresh, watch_);
            if (!faults.empty()) {
                faults.insert(faults.begin(), "after cycle " + std::to_string(cycles_));
                return faults;
            }
            WaitForKey(game_);
        }
    } catch (const KeysExhausted&) {
        // The game stays in the wait that found no key.
    } catch (const ProgramExit&) {
        game_.phase = Phase::Exited;
    } catch (Broken& broken) {
        return std::move(broken.faults);
    }
    return {};
}

}  // namespace chess
