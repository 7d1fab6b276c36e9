// What a put-down shows: the paint-overs and piece draws of a move, of the
// Rook's half of castling and of a promotion. Each one follows the rules
// half of the same name in model/ and reads the state that half left.
#pragma once

#include "model/castling.h"
#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

// ExecuteMove's picture: the target and the start square painted over,
// then the held piece drawn on the target.
void DrawMove(GameState& state, Screen& screen);
// CompleteCastling's picture: the Rook's old square painted over, the Rook
// drawn on its new one.
void DrawCastlingRook(GameState& state, Screen& screen, const RookMove& move);
// PromotePawn's picture: the pawn's square painted over; the new piece
// appears with the next cycle's redraw of the piece under the cursor.
void DrawPromotion(GameState& state, Screen& screen);

}  // namespace chess
