/*
 * Draws through PaintOver and DrawPiece, which show nothing unless SelectionState is 0, so the
 * state must already have the piece put down.
 */
#include "display/put_down.h"

#include "display/pieces.h"

namespace chess {

void DrawMove(GameState& state, Screen& screen) {
    // The target is cleared first, or a captured piece's pixels could show around the new picture.
    PaintOver(state, screen, state.CursorRow, state.CursorCol);
    PaintOver(state, screen, state.FromRow, state.FromCol);
    DrawPiece(state, screen, state.CursorRow, state.CursorCol, state.HoverSide, state.HoverKind);
}

void DrawCastlingRook(GameState& state, Screen& screen, const RookMove& move) {
    PaintOver(state, screen, move.row, move.from_column);
    DrawPiece(state, screen, move.row, move.to_column, state.HoverSide, Rook);
}

void DrawPromotion(GameState& state, Screen& screen) {
    PaintOver(state, screen, state.CursorRow, state.CursorCol);
}

}  // namespace chess
