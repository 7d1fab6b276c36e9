// Start-up and the main loop.
#pragma once

#include "control/game.h"

namespace chess {

// Makes the tables, clears the screen, sets every field, draws the board,
// the panel and the starting pieces.
void StartUp(Game& game);
// A cycle up to its key wait, in this order: while nothing is picked up,
// erase the circles of the old targets; park captured pieces off the board
// and rebuild the square map; find the piece under the cursor; while nothing
// is picked up, compute its targets; redraw the square outlines, the circles
// and the cursor box; redraw the piece under the cursor.
void RefreshBoard(Game& game);
// The cycle's key wait: polls and hands every result to HandleKey until a
// key it knows arrives.
void WaitForKey(Game& game);
// Start-up, then the cycle for ever. Leaves only by an exit (ExitProgram,
// or a backend's own), which ends at the RunUntilExit around it. Built
// with CHESS_CHECK_INVARIANTS, it checks the game's invariants after every
// cycle's refresh and aborts with the faults at the first broken rule
// (checks/cycle_check.h).
[[noreturn]] void MainLoop(Game& game);

}  // namespace chess
