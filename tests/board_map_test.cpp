// The square map rebuilt from the piece tables, and the piece under the cursor.
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Starts each test with the pieces in their opening places and the map already rebuilt from them.
// A test that changes a piece table afterwards has to call Rebuild before it reads the map.
class BoardMapTest : public GameTest {
protected:
    void SetUp() override {
        Start();
        Rebuild();
    }
    // The three planes of one square in the order side, kind, instance, so that a square can be
    // compared in one step.
    std::array<int, 3> MapAt(int row, int col) const {
        return {state.BoardMap.at(row, col, PlaneSide), state.BoardMap.at(row, col, PlaneKind),
                state.BoardMap.at(row, col, PlaneInstance)};
    }
};

// Black holds rows 1 and 2, White rows 7 and 8, and both Kings stand in column 4.
TEST_F(BoardMapTest, FirstRebuildShowsTheStartingPosition) {
    for (int col = 1; col <= 8; ++col) {
        for (int row : {1, 2})
            EXPECT_EQ(MapAt(row, col)[0], BlackCode) << row << "," << col;
        for (int row : {7, 8})
            EXPECT_EQ(MapAt(row, col)[0], WhiteCode) << row << "," << col;
        for (int row = 3; row <= 6; ++row) {
            EXPECT_EQ(MapAt(row, col), (std::array<int, 3>{EmptyCode, EmptyCode, EmptyCode}));
        }
        // Pawns are numbered by their starting column, so the instance equals col.
        EXPECT_EQ(MapAt(2, col), (std::array<int, 3>{BlackCode, Pawn, col}));
        EXPECT_EQ(MapAt(7, col), (std::array<int, 3>{WhiteCode, Pawn, col}));
    }
    // The other kinds are numbered from column 1 upward: the Knight in column 7 is instance 2, and
    // so is the Rook in column 8.
    EXPECT_EQ(MapAt(1, 4), (std::array<int, 3>{BlackCode, King, 1}));
    EXPECT_EQ(MapAt(8, 5), (std::array<int, 3>{WhiteCode, Queen, 1}));
    EXPECT_EQ(MapAt(8, 7), (std::array<int, 3>{WhiteCode, Knight, 2}));
    EXPECT_EQ(MapAt(1, 8), (std::array<int, 3>{BlackCode, Rook, 2}));
}

TEST_F(BoardMapTest, CellsOffTheBoardAreNeverWritten) {
    for (int i = BoardMapGrid::kLow; i <= BoardMapGrid::kHigh; ++i) {
        // Takes the outermost lines of the grid and the lines just outside the board, 0 and 9.
        // Each is read once as a row and once as a column, over the grid's full length, so the
        // corners are covered too.
        for (int edge : {BoardMapGrid::kLow, 0, 9, BoardMapGrid::kHigh}) {
            for (int plane : {PlaneSide, PlaneKind, PlaneInstance}) {
                EXPECT_EQ(state.BoardMap.at(edge, i, plane), 0) << edge << "," << i;
                EXPECT_EQ(state.BoardMap.at(i, edge, plane), 0) << i << "," << edge;
            }
        }
    }
}

TEST_F(BoardMapTest, RebuildEmptiesSquaresThatNoAlivePieceHolds) {
    // A stale entry on an empty square and a dead piece are both gone after a
    // rebuild; rows 7 and 8 empty too once their pieces are off the board.
    state.BoardMap.at(5, 5, PlaneSide) = WhiteCode;
    ClearPieces();
    Place(BlackCode, King, 1, 1, 4);
    // The dead Rook still carries the square (8, 8), so the rebuild has to go by the alive value
    // and not by the coordinates.
    state.WhitePieces[Rook][2] = {DeadValue, 8, 8};
    Rebuild();
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            // The Black King's square is the one that stays filled; it is checked after the loop.
            if (row == 1 && col == 4) continue;
            EXPECT_EQ(MapAt(row, col), (std::array<int, 3>{EmptyCode, EmptyCode, EmptyCode}))
                << row << "," << col;
        }
    }
    EXPECT_EQ(MapAt(1, 4), (std::array<int, 3>{BlackCode, King, 1}));
}

TEST_F(BoardMapTest, CapturedPieceIsParkedAndNotWritten) {
    // A captured piece keeps the destination square until parked.
    state.BlackPieces[Knight][2] = {DeadValue, 5, 3};
    // This Pawn is dead on its own starting square, which the map showed as held after SetUp. The
    // rebuild must therefore clear an old entry, not merely leave an empty square alone.
    state.WhitePieces[Pawn][4] = {DeadValue, 7, 4};
    Rebuild();
    // Parking means row and column 0, written into the piece table itself: Rebuild changes the
    // tables as well as the map.
    EXPECT_EQ(Entry(BlackCode, Knight, 2), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(MapAt(5, 3)[0], EmptyCode);
    EXPECT_EQ(MapAt(7, 4), (std::array<int, 3>{EmptyCode, EmptyCode, EmptyCode}));
    // Alive pieces are never moved by parking.
    EXPECT_EQ(Entry(WhiteCode, Pawn, 5), (std::array<int, 3>{AliveValue, 7, 5}));
}

// A cursor square and the side, kind and instance that should be found there; all three are 0 for
// an empty square.
struct HoverCase {
    Square cursor;
    int side;
    int kind;
    int instance;
};

std::ostream& operator<<(std::ostream& out, const HoverCase& c) {
    return out << c.cursor;
}

// Inherits the rebuilt starting position, so each case only has to set the cursor.
class HoverTest : public BoardMapTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, FindsThePieceUnderTheCursor) {
    const HoverCase& c = GetParam();
    // 77 stands in all three fields beforehand, so the empty square passes only if the call really
    // writes zeros.
    state.HoverSide = 77;
    state.HoverKind = 77;
    state.HoverInstance = 77;
    state.CursorRow = c.cursor.row;
    state.CursorCol = c.cursor.col;
    FindHoveredPiece(state);
    EXPECT_EQ(state.HoverSide, c.side);
    EXPECT_EQ(state.HoverKind, c.kind);
    EXPECT_EQ(state.HoverInstance, c.instance);
}

INSTANTIATE_TEST_SUITE_P(StartingPosition, HoverTest,
                         ::testing::Values(HoverCase{{4, 4}, 0, 0, 0},  // empty square
                                           HoverCase{{1, 7}, BlackCode, Knight, 2},
                                           HoverCase{{8, 4}, WhiteCode, King, 1},
                                           HoverCase{{7, 8}, WhiteCode, Pawn, 8},
                                           HoverCase{{1, 1}, BlackCode, Rook, 1},
                                           HoverCase{{8, 6}, WhiteCode, Bishop, 2}));

// The dead Queen was on (8, 5) and is parked by the rebuild, so nothing is found there. Rook 10
// has an instance number beyond the two Rooks a side starts with, so the search must not stop at
// those.
TEST_F(BoardMapTest, HoverIgnoresParkedPiecesAndFindsPromotedOnes) {
    state.WhitePieces[Queen][1] = {DeadValue, 8, 5};
    Place(WhiteCode, Rook, 10, 5, 5);
    Rebuild();
    state.CursorRow = 8;
    state.CursorCol = 5;
    FindHoveredPiece(state);
    EXPECT_EQ(state.HoverKind, 0);
    // The column is still 5, so the cursor is now on the Rook at (5, 5).
    state.CursorRow = 5;
    FindHoveredPiece(state);
    EXPECT_EQ(state.HoverSide, WhiteCode);
    EXPECT_EQ(state.HoverKind, Rook);
    EXPECT_EQ(state.HoverInstance, 10);
}

// The first call finds White's Pawn 2 on (7, 2). With SelectionState at 1 the second call must
// leave that result alone, although the cursor is now on Black's Knight 2 at (1, 7).
TEST_F(BoardMapTest, HoverIsFrozenWhileAPieceIsInHand) {
    state.CursorRow = 7;
    state.CursorCol = 2;
    FindHoveredPiece(state);
    state.SelectionState = 1;
    state.CursorRow = 1;
    state.CursorCol = 7;
    FindHoveredPiece(state);
    EXPECT_EQ(state.HoverSide, WhiteCode);
    EXPECT_EQ(state.HoverKind, Pawn);
    EXPECT_EQ(state.HoverInstance, 2);
}

}  // namespace
}  // namespace chess::test
