#include "display/board.h"

namespace chess {

// The contact texts are neutral placeholders; each keeps its row within 80
// columns.
const std::array<PanelLine, 8> kPanelLines{{
    {1, "Chess Program"},
    {2, "Version:      2.3.4"},
    {3, "Programmed By:Zorvan Ket-Pallu"},
    {4, "Mobile:       000-000-0000"},
    {5, "Email:        player@example.org"},
    {6, "Other Email:  board@example.net"},
    {8, "F1:           to turn table."},
    {9, "F2:           Show available moves."},
}};

void DrawBoardAndPanel(GameState& state, Screen& screen) {
    // Vertical lines one pixel apart in eight bands; SquareColour serves as
    // the +1/-1 alternation and ends at 1.
    state.SquareColour = 1;
    for (int y0 = 0; y0 <= BoardPixels - SquareSize; y0 += SquareSize) {
        int boundary = 0;
        for (int x = 0; x <= BoardPixels; ++x) {
            if (x == boundary) {
                boundary += SquareSize;
                state.SquareColour = -state.SquareColour;
            }
            const int colour = state.SquareColour == 1 ? LightColour : DarkColour;
            screen.DrawLine(x, y0, x, y0 + SquareSize, colour);
        }
    }
    for (const PanelLine& line : kPanelLines) {
        screen.SetTextCursor(line.row, kPanelColumn);
        screen.PrintLine(line.text);
    }
}

void SquareColourAt(GameState& state, int row, int column) {
    const int sum = row + column;
    state.SquareColour = DarkColour;
    for (int i = 1; i <= 15; i += 2) {
        if (i == sum) state.SquareColour = LightColour;
    }
}

}  // namespace chess
