// Point and tap: a press does what the keys would. A press is turned into
// the key strings a player would have typed, from the state and the wait the
// game is in when the press's turn comes, and the game reads only those keys.
#pragma once

#include <string>
#include <vector>

#include "control/game.h"
#include "platform/pointer.h"

namespace chess {

// Where a press counts, in picture pixels. The board: x and y 0..320, the
// outline at 320 belonging to the last square; a press on the line between
// two squares counts for the square to its right (below). The panel's "F1:"
// and "F2:" rows: text rows 8 and 9 (y 98..111 and 112..125), from the
// panel's first text column to the right edge (x 352..639).
inline constexpr int kPressBoardEnd = 320;  // last pixel of the board, both ways
inline constexpr int kPressPanelLeft = 352;
inline constexpr int kPressF1Top = 98;
inline constexpr int kPressF2Top = 112;
inline constexpr int kPressPanelRowHeight = 14;

// The keys a press turns into, given the state and the wait the game is in:
// - primary on a board square: the arrow keys (through the row and column
//   keys the state holds, so right on the turned board too) that bring the
//   cursor there, rows first, then Space; on the cursor's own square, Space;
// - secondary while a piece is in hand: Esc; otherwise nothing;
// - primary on the panel's "F1:" row: F1; on its "F2:" row: F2;
// - anywhere else, outside the picture, and at every press during the
//   promotion wait or the exit question: nothing.
// At most 15 keys (7 + 7 + Space).
std::vector<std::string> KeysForPress(const GameState& state, Phase phase, PointerPress press);

// The arrow keys (through the row and column keys the state holds, so right
// on the turned board too) that bring the cursor to board row `row`, column
// `column`: rows first. None on the cursor's own square.
std::vector<std::string> KeysToSquare(const GameState& state, int row, int column);

}  // namespace chess
