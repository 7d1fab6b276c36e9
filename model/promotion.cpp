#include "model/promotion.h"

#include <array>

#include "display/pieces.h"

namespace chess {

namespace {

struct Choice {
    const char* key = "";
    int kind = 0;
    int GameState::*counter = nullptr;
};

constexpr std::array<Choice, 4> kChoices{{
    {"Q", Queen, &GameState::QueenCount},
    {"H", Knight, &GameState::KnightCount},
    {"E", Bishop, &GameState::BishopCount},
    {"F", Rook, &GameState::RookCount},
}};

// Waits for one of the four letters whose kind still has a free instance.
// Everything else is dropped: there is no way out of the wait but a choice.
const Choice& WaitForChoice(Game& game) {
    game.phase = Phase::Promotion;
    for (;;) {
        const std::string key = game.keyboard.PollKey();
        if (key.empty()) continue;
        for (const Choice& choice : kChoices) {
            // A counter at InstanceCount has no instance left to give.
            if (key == choice.key && game.state.*choice.counter < InstanceCount) {
                game.phase = Phase::Main;
                return choice;
            }
        }
    }
}

}  // namespace

void PromotePawn(Game& game) {
    GameState& s = game.state;
    if (s.HoverKind != Pawn || (s.CursorRow != 1 && s.CursorRow != 8)) return;
    if (s.HoverSide != BlackCode && s.HoverSide != WhiteCode) return;
    if (!IsPiece(s.HoverKind, s.HoverInstance)) return;
    PieceTable& table = s.Pieces(s.HoverSide);
    auto& pawn = table[Pawn][s.HoverInstance];
    if (pawn[Row] != s.CursorRow || pawn[Column] != s.CursorCol) return;

    pawn[Alive] = DeadValue;
    pawn[Row] = 0;
    pawn[Column] = 0;

    const Choice& choice = WaitForChoice(game);
    const int instance = ++(s.*choice.counter);
    auto& piece = table[choice.kind][instance];
    piece[Alive] = AliveValue;
    piece[Row] = s.CursorRow;
    piece[Column] = s.CursorCol;

    s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneKind) = choice.kind;
    s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneInstance) = instance;
    PaintOver(s, game.screen, s.CursorRow, s.CursorCol);
    s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneSide) =
        s.HoverSide == BlackCode ? BlackCode : WhiteCode;
}

}  // namespace chess
