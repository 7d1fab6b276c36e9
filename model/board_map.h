// The square map derived from the piece tables, and the piece under the cursor.
#pragma once

#include "model/game_state.h"

namespace chess {

void ParkDeadPieces(GameState& state);
void RebuildBoardMap(GameState& state);
void FindHoveredPiece(GameState& state);

}  // namespace chess
