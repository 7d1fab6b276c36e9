/*
 * Turns one key into a change of the game and its screen. HandleKey reads the key from LastKey and
 * moves the cursor, or passes on to flipping, marker toggling, picking up or leaving.
 * PickUpOrPutDown and AskToLeave open the other two waits by setting game.phase, and
 * ChoosePromotion and AnswerExitQuestion close them the same way. Nothing here loops for a key:
 * each function returns, and the caller looks at the phase.
 */
#include "control/commands.h"

#include <optional>
#include <string>

#include "display/board.h"
#include "display/markers.h"
#include "display/pieces.h"
#include "display/put_down.h"
#include "model/castling.h"
#include "model/move_execution.h"
#include "model/promotion.h"
#include "platform/keys.h"

namespace chess {

namespace {

bool IsExtended(const std::string& key, const std::string& code) {
    return key.size() == 2 && key[0] == '\0' && key.compare(1, std::string::npos, code) == 0;
}

// Switching off erases the circles at once; switching on only sets the flag and leaves the drawing
// to the refresh that follows the key.
void ToggleMarkers(Game& game) {
    GameState& s = game.state;
    if (s.ShowMoves == 0) {
        s.ShowMoves = 1;
    } else if (s.ShowMoves == 1) {
        EraseMarkers(s, game.screen);
        s.ShowMoves = 0;
    }
}

void PickUpOrPutDown(Game& game) {
    GameState& s = game.state;
    const int side = s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneSide);
    if (s.SelectionState == 0) {
        if (side == s.SideToMove) {
            s.SelectionState = 1;
            s.FromRow = s.CursorRow;
            s.FromCol = s.CursorCol;
        }
    } else if (s.SelectionState == 1) {
        // A put-down on a square of OwnSide only cancels the selection: none of the move steps
        // below run.
        if (side == s.OwnSide) {
            s.SelectionState = 0;
            return;
        }
        // Each rules half, then what it shows, in the order the player sees.
        if (ExecuteMove(s)) DrawMove(s, game.screen);
        // Runs even when ExecuteMove returned false, as do the castling and promotion steps below.
        UpdateCastlingRights(s);
        if (const std::optional<RookMove> rook = CompleteCastling(s)) {
            DrawCastlingRook(s, game.screen, *rook);
        }
        // The choice of the new piece is the next key wait's
        // (ChoosePromotion).
        if (TakePromotingPawn(s)) game.phase = Phase::Promotion;
    }
}

void AskToLeave(Game& game) {
    game.screen.SetTextCursor(kExitQuestionRow, kPanelColumn);
    game.screen.PrintLine(kExitQuestion);
    game.phase = Phase::ExitQuestion;
}

}  // namespace

void HandleKey(Game& game) {
    GameState& s = game.state;
    const std::string& key = s.LastKey;
    // The direction codes come from the state because FlipBoard swaps them. At an edge the cursor
    // stays within 1 to 8, but the key still counts as known and a refresh follows.
    if (IsExtended(key, s.PrevRowKey)) {
        if (s.CursorRow > 1) s.CursorRow -= 1;
    } else if (IsExtended(key, s.NextRowKey)) {
        if (s.CursorRow < 8) s.CursorRow += 1;
    } else if (IsExtended(key, s.NextColKey)) {
        if (s.CursorCol < 8) s.CursorCol += 1;
    } else if (IsExtended(key, s.PrevColKey)) {
        if (s.CursorCol > 1) s.CursorCol -= 1;
    } else if (IsExtendedKey(key, kF1Code)) {
        FlipBoard(game);
    } else if (IsExtendedKey(key, kF2Code)) {
        ToggleMarkers(game);
    } else if (key == " ") {
        PickUpOrPutDown(game);
    } else if (key == std::string(1, kEscChar)) {
        if (s.SelectionState == 0) {
            AskToLeave(game);
        } else {
            s.SelectionState = 0;
        }
    } else {
        // PlayKey takes an empty LastKey to mean that the wait goes on, and skips the refresh.
        s.LastKey.clear();
    }
}

bool ChoosePromotion(Game& game, const std::string& key) {
    GameState& s = game.state;
    const int kind = PromotionKind(s, key);
    if (kind == 0) return false;
    game.phase = Phase::Main;
    PromotePawn(s, kind);
    DrawPromotion(s, game.screen);
    return true;
}

void AnswerExitQuestion(Game& game, const std::string& answer) {
    if (answer.empty()) return;
    Screen& screen = game.screen;
    if (answer == std::string(1, kEscChar)) {
        game.phase = Phase::Exited;
        screen.SetScreenMode(ScreenMode::TextMode);
        return;
    }
    game.phase = Phase::Main;
    screen.SetTextCursor(kExitQuestionRow, kPanelColumn);
    // sizeof counts the closing NUL: the question's 33 characters give 34, so 33 blanks cover it
    // exactly.
    screen.PrintLine(std::string(sizeof kExitQuestion - 1, ' '));
}

// The key codes swap together with the offset: after a flip from 0 to 9 the down arrow lowers
// CursorRow, say from 5 to 4, where it raised it before.
void FlipBoard(Game& game) {
    GameState& s = game.state;
    game.screen.ClearScreen();
    if (s.FlipOffset == 0) {
        s.FlipOffset = 9;
        s.PrevRowKey = std::string(1, kDownCode);
        s.NextRowKey = std::string(1, kUpCode);
        s.NextColKey = std::string(1, kLeftCode);
        s.PrevColKey = std::string(1, kRightCode);
    } else if (s.FlipOffset == 9) {
        s.FlipOffset = 0;
        s.PrevRowKey = std::string(1, kUpCode);
        s.NextRowKey = std::string(1, kDownCode);
        s.NextColKey = std::string(1, kRightCode);
        s.PrevColKey = std::string(1, kLeftCode);
    }
    DrawBoardAndPanel(s, game.screen);
    DrawCursorAndMarkers(s, game.screen);
    DrawAllPieces(s, game.screen);
}

}  // namespace chess
