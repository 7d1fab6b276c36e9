// The piece pictures and their drawing.
#pragma once

#include <array>
#include <cstdint>

#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

inline constexpr int kSpriteSize = 28;
// Seven 28x28 pictures: SpriteTable[kind - 1] for kind 1..7, rows top to
// bottom, cells left to right; 1 marks a set cell.
using Sprite = std::array<std::array<std::uint8_t, kSpriteSize>, kSpriteSize>;
extern const std::array<Sprite, 7> SpriteTable;

// Draws the picture of kind on (row, column) in colour. Nothing while a
// piece is in hand or for a kind outside 1..7.
void DrawPiece(const GameState& state, Screen& screen, int row, int column, int colour, int kind);
// Paints the picture area of (row, column) over in the square's own colour,
// through SquareColourAt and DrawPiece with Blank.
void PaintOver(GameState& state, Screen& screen, int row, int column);
// Every piece that stands on the board, whatever SelectionState holds.
void DrawAllPieces(const GameState& state, Screen& screen);
// Redraws, whatever SelectionState holds, every piece in play that stands
// on (row, column), in its side's colour.
void RedrawPiecesOn(const GameState& state, Screen& screen, int row, int column);

}  // namespace chess
