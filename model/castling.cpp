/*
 * Tracks castling rights from the start squares and moves the Rook once a King has stepped two
 * columns. Rights are only ever taken away here, so a piece that returns to its start square does
 * not regain them, provided UpdateCastlingRights ran while it was away.
 */
#include "model/castling.h"

#include <cstdlib>

namespace chess {

namespace {

// A piece counts as gone from its start square once it has left it or has
// been captured there (a captured piece keeps its square until it is
// parked, one cycle later).
bool LeftStart(const PieceTable& table, int kind, int instance, int row, int column) {
    const auto& piece = table[kind][instance];
    return piece[Row] != row || piece[Column] != column || piece[Alive] == DeadValue;
}

}  // namespace

void UpdateCastlingRights(GameState& state) {
    // The King's departure costs both sides of the board; a Rook's costs only its own.
    if (LeftStart(state.BlackPieces, King, 1, 1, 4)) {
        state.CastleLostBlack1 = CastleLostValue;
        state.CastleLostBlack8 = CastleLostValue;
    }
    if (LeftStart(state.BlackPieces, Rook, 1, 1, 1)) state.CastleLostBlack1 = CastleLostValue;
    if (LeftStart(state.BlackPieces, Rook, 2, 1, 8)) state.CastleLostBlack8 = CastleLostValue;
    if (LeftStart(state.WhitePieces, King, 1, 8, 4)) {
        state.CastleLostWhite1 = CastleLostValue;
        state.CastleLostWhite8 = CastleLostValue;
    }
    if (LeftStart(state.WhitePieces, Rook, 1, 8, 1)) state.CastleLostWhite1 = CastleLostValue;
    if (LeftStart(state.WhitePieces, Rook, 2, 8, 8)) state.CastleLostWhite8 = CastleLostValue;
}

std::optional<RookMove> CompleteCastling(GameState& s) {
    if (s.HoverKind != King || std::abs(s.CursorCol - s.FromCol) != 2) return std::nullopt;
    if (s.HoverSide != BlackCode && s.HoverSide != WhiteCode) return std::nullopt;
    if (!IsPiece(s.HoverKind, s.HoverInstance)) return std::nullopt;
    PieceTable& table = s.Pieces(s.HoverSide);
    const auto& king = table[King][s.HoverInstance];
    // The King must already stand on the cursor's square in its table, so a move that was not
    // carried out brings no Rook along.
    if (king[Row] != s.CursorRow || king[Column] != s.CursorCol) return std::nullopt;

    // From column 4 to 2, Rook 1 goes from column 1 to 3; from 4 to 6, Rook 2 goes from 8 to 5.
    const bool toward_1 = s.CursorCol == s.FromCol - 2;
    const int rook = toward_1 ? 1 : 2;
    const RookMove move{s.FromRow, toward_1 ? s.FromCol - 3 : s.FromCol + 4,
                        toward_1 ? s.FromCol - 1 : s.FromCol + 1};

    table[Rook][rook][Column] = move.to_column;
    s.BoardMap.at(move.row, move.from_column, PlaneSide) = EmptyCode;
    return move;
}

}  // namespace chess
