// What a window around the game says about it in its title: whose move it
// is, or which answer the game waits for.
#pragma once

#include <string>

#include "model/game.h"

namespace chess {

inline constexpr char kProgramTitle[] = "Chess Program";

// "Chess Program — White to move", "Chess Program — Black: choose Q, H, E
// or F" while a pawn waits for its promotion, "Chess Program — Esc again to
// leave" at the exit question, and "Chess Program — game over: press any
// key for a new game" once the game has been left.
std::string WindowTitle(const Game& game);

}  // namespace chess
