// A pawn that reaches the far row becomes the piece the player names.
#pragma once

#include "model/game.h"

namespace chess {

void PromotePawn(Game& game);

}  // namespace chess
