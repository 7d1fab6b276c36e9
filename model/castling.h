// Castling rights and the Rook's half of castling.
#pragma once

#include <optional>

#include "model/game_state.h"

namespace chess {

void UpdateCastlingRights(GameState& state);

// Where the Rook of a castling went: on `row`, from one column to another.
struct RookMove {
    int row = 0;
    int from_column = 0;
    int to_column = 0;
};

// The rules of the Rook's half: after a King's two-column move, its Rook
// moves next to it. Returns the Rook's move, if any; DrawCastlingRook
// (display/put_down.h) paints it.
std::optional<RookMove> CompleteCastling(GameState& state);

}  // namespace chess
