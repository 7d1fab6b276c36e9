#include "control/window_title.h"

#include "model/game_state.h"

namespace chess {

namespace {

const char* SideName(int side) {
    return side == BlackCode ? "Black" : "White";
}

}  // namespace

std::string WindowTitle(const Game& game) {
    const std::string title = std::string(kProgramTitle) + " \u2014 ";
    switch (game.phase) {
        case Phase::Promotion:
            // The turn has already passed: the pawn is the hovered piece.
            return title + SideName(game.state.HoverSide) + ": choose Q, H, E or F";
        case Phase::ExitQuestion:
            return title + "Esc again to leave";
        case Phase::Exited:
            return title + "game over: press any key for a new game";
        case Phase::Main:
            break;
    }
    return title + SideName(game.state.SideToMove) + " to move";
}

}  // namespace chess
