/*
 * Swaps a pawn on row 1 or 8 for a new piece of its side. TakePromotingPawn takes the pawn out of
 * its piece table, PromotionKind turns a key into a kind, and PromotePawn enters the new piece in
 * the table and on the board map. The first and last use the cursor and HoverSide, which must stay
 * the same in between.
 */
#include "model/promotion.h"

#include <array>

namespace chess {

namespace {

struct Choice {
    const char* key = "";
    int kind = 0;
    // One counter serves both sides: with KnightCount at 2, the first promoted knight is instance
    // 3 and the next is 4, whichever side gets it.
    int GameState::*counter = nullptr;
};

constexpr std::array<Choice, 4> kChoices{{
    {"Q", Queen, &GameState::QueenCount},
    {"H", Knight, &GameState::KnightCount},
    {"E", Bishop, &GameState::BishopCount},
    {"F", Rook, &GameState::RookCount},
}};

}  // namespace

bool TakePromotingPawn(GameState& s) {
    if (s.HoverKind != Pawn || (s.CursorRow != 1 && s.CursorRow != 8)) return false;
    if (s.HoverSide != BlackCode && s.HoverSide != WhiteCode) return false;
    if (!IsPiece(s.HoverKind, s.HoverInstance)) return false;
    auto& pawn = s.Pieces(s.HoverSide)[Pawn][s.HoverInstance];
    // The table must place the pawn under the cursor. Once taken, its row is 0, so a second call
    // returns false.
    if (pawn[Row] != s.CursorRow || pawn[Column] != s.CursorCol) return false;

    pawn[Alive] = DeadValue;
    pawn[Row] = 0;
    pawn[Column] = 0;
    return true;
}

int PromotionKind(const GameState& state, std::string_view key) {
    for (const Choice& choice : kChoices) {
        // A counter at InstanceCount has no instance left to give.
        if (key == choice.key && state.*choice.counter < InstanceCount) return choice.kind;
    }
    return 0;
}

void PromotePawn(GameState& s, int kind) {
    for (const Choice& choice : kChoices) {
        // A kind not in the table, or one with no instance left, changes nothing.
        if (choice.kind != kind || s.*choice.counter >= InstanceCount) continue;
        const int instance = ++(s.*choice.counter);
        auto& piece = s.Pieces(s.HoverSide)[choice.kind][instance];
        piece[Alive] = AliveValue;
        piece[Row] = s.CursorRow;
        piece[Column] = s.CursorCol;

        s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneKind) = choice.kind;
        s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneInstance) = instance;
        s.BoardMap.at(s.CursorRow, s.CursorCol, PlaneSide) =
            s.HoverSide == BlackCode ? BlackCode : WhiteCode;
        return;
    }
}

}  // namespace chess
