/*
 * Carries out the held piece's move if the cursor is on a listed target: the turn passes, the
 * piece's table entry moves and a captured piece is marked dead. Otherwise only the selection
 * ends.
 */
#include "model/move_execution.h"

namespace chess {

bool ExecuteMove(GameState& s) {
    s.SelectionState = 0;
    bool moved = false;
    for (int i = 1; i <= TargetSlots; ++i) {
        // Each matching slot passes the turn, so a square must be listed at most once.
        if (s.TargetRows[i] != s.CursorRow || s.TargetCols[i] != s.CursorCol) continue;
        if (s.SideToMove == WhiteCode) {
            s.SideToMove = BlackCode;
        } else if (s.SideToMove == BlackCode) {
            s.SideToMove = WhiteCode;
        }
        moved = true;
        if ((s.HoverSide == BlackCode || s.HoverSide == WhiteCode) &&
            IsPiece(s.HoverKind, s.HoverInstance)) {
            auto& piece = s.Pieces(s.HoverSide)[s.HoverKind][s.HoverInstance];
            piece[Row] = s.CursorRow;
            piece[Column] = s.CursorCol;
        }
        // The map still shows the square as it was before the move, since only the table has
        // changed; that is how the captured piece is found.
        if (s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneSide) != EmptyCode) {
            const int kind = s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneKind);
            const int instance = s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneInstance);
            const int enemy = s.HoverSide == WhiteCode ? BlackCode : WhiteCode;
            if (IsPiece(kind, instance)) s.Pieces(enemy)[kind][instance][Alive] = DeadValue;
        }
        for (int plane : {PlaneSide, PlaneKind, PlaneInstance}) {
            s.BoardMap.at(s.FromRow, s.FromCol, plane) = EmptyCode;
        }
    }
    return moved;
}

}  // namespace chess
