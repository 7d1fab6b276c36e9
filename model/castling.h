// Castling rights and the Rook's half of castling.
#pragma once

#include "model/game.h"

namespace chess {

void UpdateCastlingRights(GameState& state);
void CompleteCastling(Game& game);

}  // namespace chess
