// The keyboard commands.
#pragma once

#include "control/game.h"

namespace chess {

// Acts on LastKey; empties it for a key it does not know.
void HandleKey(Game& game);
void FlipBoard(Game& game);

// The exit question and its blank, text row 15 from column 45.
inline constexpr char kExitQuestion[] = "ARE YOU SHURE?(Press ESC to Exit)";
inline constexpr int kExitQuestionRow = 15;

}  // namespace chess
