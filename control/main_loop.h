// Start-up and the cycle, driven one key at a time: Start runs start-up and
// the first cycle up to its key wait; PlayKey hands the wait the game is in
// the next key and runs what follows from it up to the next wait. The wait
// itself is the game's phase, kept between the calls.
#pragma once

#include <string>

#include "control/game.h"

namespace chess {

// Makes the tables, clears the screen, sets every field, draws the board,
// the panel and the starting pieces.
void StartUp(Game& game);
// A cycle up to its key wait, in this order: while nothing is picked up,
// erase the circles of the old targets; park captured pieces off the board
// and rebuild the square map; find the piece under the cursor; while nothing
// is picked up, compute its targets; redraw the square outlines, the circles
// and the cursor box; redraw the piece under the cursor. Built with
// CHESS_CHECK_INVARIANTS, it checks the game's invariants after every
// refresh and aborts with the faults at the first broken rule
// (checks/cycle_check.h).
void RefreshBoard(Game& game);
// The cycle's key wait, handed one key: stores it in LastKey and has
// HandleKey act on it. A key it does not know leaves the wait as it was.
void WaitForKey(Game& game, const std::string& key);

// Start-up, then the first cycle up to its key wait.
void Start(Game& game);
// The key the game's wait reads (the main wait, the promotion choice or the
// exit question): what the wait does with it, then, when it ends the key
// wait of the cycle, the next cycle up to its wait. A key the wait drops
// changes nothing; once the game is left (Phase::Exited) every key does
// nothing.
void PlayKey(Game& game, const std::string& key);

}  // namespace chess
