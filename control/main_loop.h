// Start-up and the main loop.
#pragma once

#include "control/game.h"

namespace chess {

// Makes the tables, clears the screen, sets every field, draws the board,
// the panel and the starting pieces.
void StartUp(Game& game);
// Steps 1 to 7 of a cycle: erase old markers, park, rebuild, hover, targets,
// outlines, markers, cursor box and the piece under the cursor.
void RefreshBoard(Game& game);
// Step 8: polls and hands every result to HandleKey until a key it knows
// arrives.
void WaitForKey(Game& game);
// Start-up, then the cycle for ever. Leaves only by ProgramExit (or by an
// exception of the keyboard backend).
[[noreturn]] void MainLoop(Game& game);

}  // namespace chess
