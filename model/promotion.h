// A pawn that reaches the far row becomes the piece the player names.
#pragma once

#include <string_view>

#include "model/game_state.h"

namespace chess {

// The rules of a promotion come in two halves around the wait for the
// player's letter (in control/commands.cpp); DrawPromotion
// (display/put_down.h) paints the square.

// After a put-down: when the held pawn stands on the far row, takes it out
// of play and returns true, as a choice is then due.
bool TakePromotingPawn(GameState& state);
// The kind a promotion letter names: Q, H, E or F, while that kind still
// has a free instance; 0 for any other key.
int PromotionKind(const GameState& state, std::string_view key);
// Puts the next instance of `kind` (one PromotionKind gave) on the pawn's
// square.
void PromotePawn(GameState& state, int kind);

}  // namespace chess
