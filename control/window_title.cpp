/*
 * Maps the phase, and the side where one matters, to a title held in a literal, so the returned
 * view never dangles.
 */
#include "control/window_title.h"

namespace chess {

std::string_view WindowTitle(const GameState& state, Phase phase) {
    switch (phase) {
        case Phase::Main:
            if (state.SideToMove == WhiteCode) return "Chess Program — White to move";
            if (state.SideToMove == BlackCode) return "Chess Program — Black to move";
            break;
        case Phase::Promotion:
            if (state.HoverSide == WhiteCode) return "Chess Program — White: choose Q, H, E or F";
            if (state.HoverSide == BlackCode) return "Chess Program — Black: choose Q, H, E or F";
            break;
        case Phase::ExitQuestion:
            return "Chess Program — Esc again to leave";
        case Phase::Exited:
            break;
    }
    // Reached for Exited, and for a side code that is neither White nor Black.
    return kProgramTitle;
}

}  // namespace chess
