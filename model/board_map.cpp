/*
 * Derives the square map from the piece tables and finds the piece under the cursor. The tables
 * are the source; the map is rebuilt from them. A captured piece keeps its square until
 * ParkDeadPieces moves it off the board, and until then FindHoveredPiece can still match it, as it
 * does not look at Alive.
 */
#include "model/board_map.h"

namespace chess {

void ParkDeadPieces(GameState& state) {
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            for (PieceTable* table : {&state.BlackPieces, &state.WhitePieces}) {
                auto& piece = (*table)[kind][instance];
                if (piece[Alive] == DeadValue) {
                    // Row and column 0 lie off the board, so no cursor on a board square matches a
                    // parked piece.
                    piece[Row] = 0;
                    piece[Column] = 0;
                }
            }
        }
    }
}

void RebuildBoardMap(GameState& state) {
    // Squares are emptied first, so one that a piece has left does not keep its old entry.
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            for (int plane : {PlaneSide, PlaneKind, PlaneInstance}) {
                state.BoardMap.at(row, column, plane) = EmptyCode;
            }
        }
    }
    auto enter = [&state](int side, int kind, int instance) {
        const auto& piece = state.Pieces(side)[kind][instance];
        if (piece[Alive] != AliveValue) return;
        // An alive piece always stands on a board square; never write a
        // cell outside the board whatever the tables say.
        if (piece[Row] < 1 || piece[Row] > 8 || piece[Column] < 1 || piece[Column] > 8) return;
        state.BoardMap.at(piece[Row], piece[Column], PlaneSide) = side;
        state.BoardMap.at(piece[Row], piece[Column], PlaneKind) = kind;
        state.BoardMap.at(piece[Row], piece[Column], PlaneInstance) = instance;
    };
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            enter(BlackCode, kind, instance);
            enter(WhiteCode, kind, instance);
        }
    }
}

void FindHoveredPiece(GameState& state) {
    // While SelectionState is set, the hover fields go on naming the held piece, which ExecuteMove
    // relies on.
    if (state.SelectionState != 0) return;
    state.HoverKind = 0;
    // 0 is also BlackCode, so HoverKind 0 is what tells that nothing was found.
    state.HoverSide = 0;
    state.HoverInstance = 0;
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            for (int side : {BlackCode, WhiteCode}) {
                const auto& piece = state.Pieces(side)[kind][instance];
                if (piece[Row] == state.CursorRow && piece[Column] == state.CursorCol) {
                    state.HoverSide = side;
                    state.HoverKind = kind;
                    state.HoverInstance = instance;
                }
            }
        }
    }
}

}  // namespace chess
