/*
 * Runs a game one key at a time, with game.phase as the memory between calls. Start sets up the
 * state and draws the first view; PlayKey then sends each key to the function of the current wait
 * and refreshes the board when the cycle is over.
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
    // Has to precede GenerateTargets, which replaces the targets whose circles are erased here.
    if (s.SelectionState == 0) EraseMarkers(s, game.screen);
    ParkDeadPieces(s);
    RebuildBoardMap(s);
    FindHoveredPiece(s);
    // With a piece in hand its targets stay, even as the cursor moves over other pieces.
    if (s.SelectionState == 0) GenerateTargets(s, s.HoverKind);
    DrawCursorAndMarkers(s, game.screen);
    DrawPiece(s, game.screen, s.CursorRow, s.CursorCol, s.HoverSide, s.HoverKind);
#if CHESS_CHECK_INVARIANTS
    if (!game.check) {
        // The deleter is made here because game.h only declares CycleCheck, and deleting it needs
        // the full type.
        game.check = {new CycleCheck, [](CycleCheck* check) { delete check; }};
    }
    game.check->AfterRefresh(game.state, game.screen);
#endif
}

void WaitForKey(Game& game, const std::string& key) {
    game.state.LastKey = key;
    HandleKey(game);
}

void Start(Game& game) {
    game.check.reset();
    StartUp(game);
    RefreshBoard(game);
}

// A key that opens the promotion or exit wait gets its refresh only when that wait returns to
// Main. LastKey then still holds the space or Esc that opened it, since keys of those waits are
// not stored there.
void PlayKey(Game& game, const std::string& key) {
    switch (game.phase) {
        case Phase::Main:
            WaitForKey(game, key);
            break;
        case Phase::Promotion:
            ChoosePromotion(game, key);
            break;
        case Phase::ExitQuestion:
            AnswerExitQuestion(game, key);
            break;
        case Phase::Exited:
            return;
    }
    // Every key HandleKey knows, and every end of a wait inside it, leaves
    // LastKey non-empty: the key wait is over and the next cycle runs.
    if (game.phase == Phase::Main && !game.state.LastKey.empty()) RefreshBoard(game);
}

}  // namespace chess
