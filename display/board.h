// The board fill, the information panel and where a square sits on screen.
#pragma once

#include <array>
#include <string_view>

#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Top-left pixel of square (row, column) on the screen, board turned or not.
constexpr Point SquareCorner(int flip_offset, int row, int column) {
    const int screen_row = flip_offset - row < 0 ? row - flip_offset : flip_offset - row;
    const int screen_col = flip_offset - column < 0 ? column - flip_offset : flip_offset - column;
    return {screen_col * SquareSize - SquareSize, screen_row * SquareSize - SquareSize};
}

struct PanelLine {
    int row = 0;
    std::string_view text;
};
// The information panel, text rows 1 to 9 from column 45.
inline constexpr int kPanelColumn = 45;
extern const std::array<PanelLine, 8> kPanelLines;

void DrawBoardAndPanel(GameState& state, Screen& screen);
// Sets SquareColour to the colour of square (row, column).
void SquareColourAt(GameState& state, int row, int column);

}  // namespace chess
