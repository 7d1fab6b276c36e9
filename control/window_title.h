// The desktop window's title: the program's name and what the game waits
// for. The picture itself shows neither whose turn it is nor the promotion
// wait, as the original did not; the title is the window's own.
#pragma once

#include <string_view>

#include "model/game.h"

namespace chess {

inline constexpr std::string_view kProgramTitle = "Chess Program";

// "Chess Program — White to move", "... — Black: choose Q, H, E or F" (the
// side of the pawn being promoted), "... — Esc again to leave"; just the
// name once the game has exited.
std::string_view WindowTitle(const GameState& state, Phase phase);

}  // namespace chess
