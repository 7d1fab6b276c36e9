// Putting a picked-up piece down.
#pragma once

#include "model/game_state.h"

namespace chess {

// The rules of a put-down: ends the pick-up and, when the cursor is one of
// the targets, moves the held piece there and takes what stood there.
// Returns whether it moved; DrawMove (display/put_down.h) paints it.
bool ExecuteMove(GameState& state);

}  // namespace chess
