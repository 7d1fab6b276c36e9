// Start values and the starting position.
#pragma once

#include <array>

#include "model/game_state.h"

namespace chess {

// 64 numbers in eight lines of eight: rows and columns of the pawns, then
// of King 1, Queen 1, Knight 1, Knight 2, Bishop 1, Bishop 2, Rook 1, Rook 2.
extern const std::array<int, 64> StartingPosition;

// Gives every field its start value; StartUp (control/main_loop.h) switches
// to the graphics screen just before.
void InitGameState(GameState& state);
void MarkStartingPiecesAlive(GameState& state);
void LoadStartingPosition(GameState& state);

}  // namespace chess
