#include "model/move_execution.h"

#include "display/pieces.h"

namespace chess {

void ExecuteMove(Game& game) {
    GameState& s = game.state;
    s.SelectionState = 0;
    for (int i = 1; i <= TargetSlots; ++i) {
        if (s.TargetRows[i] != s.CursorRow || s.TargetCols[i] != s.CursorCol) continue;
        if (s.SideToMove == WhiteCode) {
            s.SideToMove = BlackCode;
        } else if (s.SideToMove == BlackCode) {
            s.SideToMove = WhiteCode;
        }
        PaintOver(s, game.screen, s.CursorRow, s.CursorCol);
        PaintOver(s, game.screen, s.FromRow, s.FromCol);
        if ((s.HoverSide == BlackCode || s.HoverSide == WhiteCode) &&
            IsPiece(s.HoverKind, s.HoverInstance)) {
            auto& piece = s.Pieces(s.HoverSide)[s.HoverKind][s.HoverInstance];
            piece[Row] = s.CursorRow;
            piece[Column] = s.CursorCol;
        }
        DrawPiece(s, game.screen, s.CursorRow, s.CursorCol, s.HoverSide, s.HoverKind);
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
}

}  // namespace chess
