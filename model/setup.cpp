/*
 * Brings a GameState to the beginning of a game. InitGameState sets the single values,
 * MarkStartingPiecesAlive the alive flags and LoadStartingPosition the rows and columns in both
 * piece tables. They write separate fields and read none of each other's, so their order among
 * themselves does not matter; the board map is not filled here.
 */
#include "model/setup.h"

#include "platform/keys.h"

namespace chess {

// clang-format off
const std::array<int, 64> StartingPosition{
    2, 2, 2, 2, 2, 2, 2, 2,
    1, 2, 3, 4, 5, 6, 7, 8,
    7, 7, 7, 7, 7, 7, 7, 7,
    1, 2, 3, 4, 5, 6, 7, 8,
    1, 1, 1, 1, 1, 1, 1, 1,
    4, 5, 2, 7, 3, 6, 1, 8,
    8, 8, 8, 8, 8, 8, 8, 8,
    4, 5, 2, 7, 3, 6, 1, 8,
};
// clang-format on

namespace {

struct PieceName {
    int kind = 0;
    int instance = 0;
};

// The back-row pieces in the order the starting position lists them.
constexpr std::array<PieceName, 8> kBackRow{{
    {King, 1},
    {Queen, 1},
    {Knight, 1},
    {Knight, 2},
    {Bishop, 1},
    {Bishop, 2},
    {Rook, 1},
    {Rook, 2},
}};

}  // namespace

void InitGameState(GameState& s) {
    s.CursorRow = 4;
    s.CursorCol = 4;
    s.SquareColour = 1;
    s.SelectionState = 0;
    s.CastleLostBlack1 = CastleOpenValue;
    s.CastleLostBlack8 = CastleOpenValue;
    s.CastleLostWhite1 = CastleOpenValue;
    s.CastleLostWhite8 = CastleOpenValue;
    // PromotePawn hands out the number after these, so the first promoted queen is instance 2 and
    // the first promoted knight 3.
    s.QueenCount = 1;
    s.KnightCount = 2;
    s.BishopCount = 2;
    s.RookCount = 8;
    s.FlipOffset = 0;
    s.PrevRowKey = std::string(1, kUpCode);
    s.NextRowKey = std::string(1, kDownCode);
    s.NextColKey = std::string(1, kRightCode);
    s.PrevColKey = std::string(1, kLeftCode);
    s.ShowMoves = 0;
    s.SideToMove = WhiteCode;
}

// Marks every instance dead first, or pieces gained by promotion in an earlier game would stay
// alive.
void MarkStartingPiecesAlive(GameState& state) {
    for (PieceTable* table : {&state.BlackPieces, &state.WhitePieces}) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (int instance = 1; instance <= InstanceCount; ++instance) {
                (*table)[kind][instance][Alive] = DeadValue;
            }
        }
    }
    for (PieceTable* table : {&state.BlackPieces, &state.WhitePieces}) {
        for (int instance = 1; instance <= 8; ++instance)
            (*table)[Pawn][instance][Alive] = AliveValue;
        for (const PieceName& piece : kBackRow) {
            (*table)[piece.kind][piece.instance][Alive] = AliveValue;
        }
    }
}

// Zeroes every square first, so instances that do not start on the board have row 0 and column 0.
void LoadStartingPosition(GameState& state) {
    for (PieceTable* table : {&state.BlackPieces, &state.WhitePieces}) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (int instance = 1; instance <= InstanceCount; ++instance) {
                (*table)[kind][instance][Row] = 0;
                (*table)[kind][instance][Column] = 0;
            }
        }
    }
    // One running index goes through the whole table, so the loops below must keep its order: 2 *
    // (8 + 8) numbers for pawns, then as many for back rows. Black's King 1 takes entry 32 for its
    // row, 1, and entry 40 for its column, 4.
    std::size_t next = 0;
    auto read = [&next] { return StartingPosition[next++]; };
    // Lines 1 to 4: the pawns, Black's then White's.
    for (PieceTable* table : {&state.BlackPieces, &state.WhitePieces}) {
        for (int instance = 1; instance <= 8; ++instance)
            (*table)[Pawn][instance][Row] = read();
        for (int instance = 1; instance <= 8; ++instance) {
            (*table)[Pawn][instance][Column] = read();
        }
    }
    // Lines 5 to 8: the back rows.
    for (PieceTable* table : {&state.BlackPieces, &state.WhitePieces}) {
        for (const PieceName& piece : kBackRow)
            (*table)[piece.kind][piece.instance][Row] = read();
        for (const PieceName& piece : kBackRow) {
            (*table)[piece.kind][piece.instance][Column] = read();
        }
    }
}

}  // namespace chess
