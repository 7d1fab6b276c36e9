/*
 * Runs the game as an endless cycle: refresh the position and the picture, then wait for a key
 * that has an effect. All stages work on the one state inside the game object, so each relies on
 * what the stage before it left there. The loop has no way out of its own and ends only when
 * something it calls leaves it.
 */
#include "control/main_loop.h"

#if CHESS_CHECK_INVARIANTS
#include "checks/cycle_check.h"
#endif

#include "control/commands.h"
#include "display/board.h"
#include "display/markers.h"
#include "display/pieces.h"
#include "model/board_map.h"
#include "model/move_generation.h"
#include "model/setup.h"

namespace chess {

void StartUp(Game& game) {
    // The piece tables are made empty: every value 0.
    game.state.WhitePieces = PieceTable{};
    game.state.BlackPieces = PieceTable{};
    game.phase = Phase::Main;
    game.screen.ClearScreen();
    game.screen.SetScreenMode(ScreenMode::GraphicsMode);
    InitGameState(game.state);
    DrawBoardAndPanel(game.state, game.screen);
    MarkStartingPiecesAlive(game.state);
    LoadStartingPosition(game.state);
    DrawAllPieces(game.state, game.screen);
}

void RefreshBoard(Game& game) {
    GameState& s = game.state;
    if (s.SelectionState == 0) EraseMarkers(s, game.screen);
    ParkDeadPieces(s);
    RebuildBoardMap(s);
    FindHoveredPiece(s);
    // While a piece is in hand this is skipped, so the targets found before the pick-up stay in
    // the state.
    if (s.SelectionState == 0) GenerateTargets(s, s.HoverKind);
    DrawCursorAndMarkers(s, game.screen);
    DrawPiece(s, game.screen, s.CursorRow, s.CursorCol, s.HoverSide, s.HoverKind);
}

void WaitForKey(Game& game) {
    game.phase = Phase::Main;
    do {
        game.state.LastKey = game.NextKey();
        // HandleKey empties LastKey for a key it does not know, so such a key and an empty poll
        // both go round again.
        HandleKey(game);
    } while (game.state.LastKey.empty());
}

void MainLoop(Game& game) {
#if CHESS_CHECK_INVARIANTS
    CycleCheck check;
#endif
    StartUp(game);
    for (;;) {
        RefreshBoard(game);
#if CHESS_CHECK_INVARIANTS
        check.AfterRefresh(game.state, game.screen);
#endif
        WaitForKey(game);
    }
}

}  // namespace chess
