/*
 * Draws the square outlines, the cursor box and the target circles, and takes the circles off
 * again. Squares are placed through SquareCorner, so FlipOffset must be the same when circles are
 * drawn and erased. Erasing reads the same target slots and ShowMoves as drawing, so it must run
 * before either changes.
 */
#include "display/markers.h"

#include "display/board.h"
#include "display/pieces.h"

namespace chess {

namespace {

constexpr bool OnBoard(int row, int column) {
    // Rows and columns run from 1 to 8; a target slot with 0 in either is passed over.
    return row > 0 && row < 9 && column > 0 && column < 9;
}

}  // namespace

// The far edges lie on p.x + s and p.y + s, which are the near edges of the next squares, so
// neighbours share their lines.
void DrawSquareOutline(const GameState& state, Screen& screen, int row, int column, int colour) {
    const Point p = SquareCorner(state.FlipOffset, row, column);
    const int s = SquareSize;
    screen.DrawLine(p.x, p.y, p.x, p.y + s, colour);
    screen.DrawLine(p.x, p.y, p.x + s, p.y, colour);
    screen.DrawLine(p.x + s, p.y, p.x + s, p.y + s, colour);
    screen.DrawLine(p.x, p.y + s, p.x + s, p.y + s, colour);
}

void DrawTargetMarker(const GameState& state, Screen& screen, int row, int column, int colour) {
    if (state.ShowMoves != 1) return;
    const Point p = SquareCorner(state.FlipOffset, row, column);
    // The radius is one short of half a square, which keeps the circle inside the outline.
    screen.DrawCircle(p.x + SquareSize / 2, p.y + SquareSize / 2, SquareSize / 2 - 1, colour);
}

void DrawCursorAndMarkers(const GameState& state, Screen& screen) {
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            DrawSquareOutline(state, screen, row, column, OutlineColour);
        }
    }
    if (state.SelectionState == 0) {
        for (int i = 1; i <= TargetSlots; ++i) {
            if (OnBoard(state.TargetRows[i], state.TargetCols[i])) {
                DrawTargetMarker(state, screen, state.TargetRows[i], state.TargetCols[i],
                                 MarkerColour);
            }
        }
    }
    const int colour = state.SelectionState == 1 ? HeldCursorColour : CursorColour;
    // Drawn last: the box shares its edges with neighbouring outlines, which would otherwise paint
    // over it.
    DrawSquareOutline(state, screen, state.CursorRow, state.CursorCol, colour);
}

void EraseMarkers(GameState& state, Screen& screen) {
    for (int i = 1; i <= TargetSlots; ++i) {
        const int row = state.TargetRows[i];
        const int column = state.TargetCols[i];
        if (!OnBoard(row, column)) continue;
        SquareColourAt(state, row, column);
        DrawTargetMarker(state, screen, row, column, state.SquareColour);
        // The circle runs through the corner cells of the picture area, so
        // painting it over takes pixels off a King, Queen or Rook standing
        // there: put the picture back.
        if (state.ShowMoves == 1) RedrawPiecesOn(state, screen, row, column);
    }
}

}  // namespace chess
