// Putting a picked-up piece down.
#pragma once

#include "model/game.h"

namespace chess {

void ExecuteMove(Game& game);

}  // namespace chess
