// Square outlines, the cursor box and the target circles.
#pragma once

#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

void DrawSquareOutline(const GameState& state, Screen& screen, int row, int column, int colour);
void DrawTargetMarker(const GameState& state, Screen& screen, int row, int column, int colour);
void DrawCursorAndMarkers(const GameState& state, Screen& screen);
void EraseMarkers(GameState& state, Screen& screen);

}  // namespace chess
