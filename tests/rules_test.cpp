// The rules halves of a put-down on a bare GameState: no screen, no
// keyboard, nothing but model/.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "model/board_map.h"
#include "model/castling.h"
#include "model/move_execution.h"
#include "model/promotion.h"
#include "model/setup.h"

namespace chess {
namespace {

using Entry = std::array<int, 3>;

// The starting position with its map, and the piece on `from` held with
// the cursor on `to`, `to` being its one target.
GameState Holding(int from_row, int from_col, int to_row, int to_col) {
    GameState s;
    InitGameState(s);
    MarkStartingPiecesAlive(s);
    LoadStartingPosition(s);
    RebuildBoardMap(s);
    s.CursorRow = from_row;
    s.CursorCol = from_col;
    FindHoveredPiece(s);
    s.SelectionState = 1;
    s.FromRow = from_row;
    s.FromCol = from_col;
    s.CursorRow = to_row;
    s.CursorCol = to_col;
    s.TargetRows[1] = to_row;
    s.TargetCols[1] = to_col;
    return s;
}

TEST(RulesTest, ExecuteMoveMovesTakesAndPassesTheTurn) {
    // White's Queen 1 from (8, 5) onto Black's pawn 5 on (2, 5).
    GameState s = Holding(8, 5, 2, 5);
    ASSERT_EQ(s.HoverKind, Queen);
    EXPECT_TRUE(ExecuteMove(s));
    EXPECT_EQ(s.SelectionState, 0);
    EXPECT_EQ(s.SideToMove, BlackCode);
    EXPECT_EQ(s.WhitePieces[Queen][1], (Entry{AliveValue, 2, 5}));
    EXPECT_EQ(s.BlackPieces[Pawn][5][Alive], DeadValue);
    EXPECT_EQ(s.BoardMap.at(8, 5, PlaneSide), EmptyCode);

    // Not on a target: only the pick-up ends.
    GameState off = Holding(7, 1, 5, 2);
    off.TargetCols[1] = 1;
    const GameState before = off;
    EXPECT_FALSE(ExecuteMove(off));
    EXPECT_EQ(off.SelectionState, 0);
    EXPECT_EQ(off.SideToMove, before.SideToMove);
    EXPECT_EQ(off.WhitePieces, before.WhitePieces);
    EXPECT_TRUE(off.BoardMap == before.BoardMap);
}

struct CastlingCase {
    int row;
    int king_to;
    int rook;
    std::optional<RookMove> move;
};

TEST(RulesTest, CompleteCastlingNamesTheRookMove) {
    const CastlingCase cases[] = {
        {8, 2, 1, RookMove{8, 1, 3}}, {8, 6, 2, RookMove{8, 8, 5}}, {1, 2, 1, RookMove{1, 1, 3}},
        {1, 6, 2, RookMove{1, 8, 5}}, {8, 5, 2, std::nullopt},  // one column: no castling
    };
    for (const CastlingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", King to " << c.king_to);
        GameState s = Holding(c.row, 4, c.row, c.king_to);
        ASSERT_EQ(s.HoverKind, King);
        ASSERT_TRUE(ExecuteMove(s));
        const std::optional<RookMove> move = CompleteCastling(s);
        const PieceTable& table = s.Pieces(s.HoverSide);
        ASSERT_EQ(move.has_value(), c.move.has_value());
        if (!move) {
            EXPECT_EQ(table[Rook][c.rook][Column], 8);
            continue;
        }
        EXPECT_EQ(move->row, c.move->row);
        EXPECT_EQ(move->from_column, c.move->from_column);
        EXPECT_EQ(move->to_column, c.move->to_column);
        EXPECT_EQ(table[Rook][c.rook][Column], c.move->to_column);
        EXPECT_EQ(s.BoardMap.at(c.row, c.move->from_column, PlaneSide), EmptyCode);
    }
}

TEST(RulesTest, PromotionTakesThePawnThenPutsTheNamedPiece) {
    // White's pawn 1 from (2, 1) onto the far row's (1, 1), Black's pawn
    // and Rook of those squares gone.
    GameState s = Holding(7, 1, 1, 1);
    s.WhitePieces[Pawn][1][Row] = 2;
    s.BlackPieces[Pawn][1][Alive] = DeadValue;
    s.BlackPieces[Rook][1][Alive] = DeadValue;
    ParkDeadPieces(s);
    RebuildBoardMap(s);
    s.FromRow = 2;
    ASSERT_TRUE(ExecuteMove(s));
    ASSERT_TRUE(TakePromotingPawn(s));
    EXPECT_EQ(s.WhitePieces[Pawn][1], (Entry{DeadValue, 0, 0}));

    struct Letter {
        const char* key;
        int kind;
    };
    for (const Letter& l : {Letter{"Q", Queen}, Letter{"H", Knight}, Letter{"E", Bishop},
                            Letter{"F", Rook}, Letter{"q", 0}, Letter{" ", 0}, Letter{"K", 0}}) {
        EXPECT_EQ(PromotionKind(s, l.key), l.kind) << l.key;
    }
    GameState full = s;
    full.QueenCount = InstanceCount;  // no Queen left to give
    EXPECT_EQ(PromotionKind(full, "Q"), 0);

    PromotePawn(s, Knight);
    EXPECT_EQ(s.KnightCount, 3);
    EXPECT_EQ(s.WhitePieces[Knight][3], (Entry{AliveValue, 1, 1}));
    EXPECT_EQ(s.BoardMap.at(1, 1, PlaneSide), WhiteCode);
    EXPECT_EQ(s.BoardMap.at(1, 1, PlaneKind), Knight);
    EXPECT_EQ(s.BoardMap.at(1, 1, PlaneInstance), 3);

    // A pawn that stops short of the far row asks for nothing.
    GameState short_of = Holding(7, 2, 6, 2);
    ASSERT_TRUE(ExecuteMove(short_of));
    EXPECT_FALSE(TakePromotingPawn(short_of));
    EXPECT_EQ(short_of.WhitePieces[Pawn][2], (Entry{AliveValue, 6, 2}));
}

}  // namespace
}  // namespace chess
