// Where the piece under the cursor may go.
#pragma once

#include "model/game_state.h"

namespace chess {

void ClearTargets(GameState& state);
// kind is HoverKind's value at the call.
void GenerateTargets(GameState& state, int kind);

}  // namespace chess
