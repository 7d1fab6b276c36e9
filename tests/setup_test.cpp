// Start values of the game record and the starting position.
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Builds the expected pieces by rule, apart from the game's own table, so a wrong number there
// cannot hide in the expectation. Each entry is side, kind, instance number, row, column.
std::vector<PieceAt> StartingPieces() {
    std::vector<PieceAt> pieces;
    for (int side : {BlackCode, WhiteCode}) {
        // Row 1 is the top of the unturned board and rank 8 in speech (rank is 9 minus row), so
        // Black fills rows 1 and 2 and White rows 8 and 7.
        const int back = side == BlackCode ? 1 : 8;
        const int front = side == BlackCode ? 2 : 7;
        for (int i = 1; i <= 8; ++i)
            pieces.push_back({side, Pawn, i, front, i});
        // The king takes column 4 and the queen column 5 on both sides, so the kings start on d1
        // and d8 and the queens on e1 and e8, the reverse of the usual chess setup.
        pieces.push_back({side, King, 1, back, 4});
        pieces.push_back({side, Queen, 1, back, 5});
        pieces.push_back({side, Knight, 1, back, 2});
        pieces.push_back({side, Knight, 2, back, 7});
        pieces.push_back({side, Bishop, 1, back, 3});
        pieces.push_back({side, Bishop, 2, back, 6});
        pieces.push_back({side, Rook, 1, back, 1});
        pieces.push_back({side, Rook, 2, back, 8});
    }
    return pieces;
}

class SetupTest : public GameTest {};

TEST_F(SetupTest, StartingPositionPlacesThe32PiecesAndNothingElse) {
    Start();
    const std::vector<PieceAt> pieces = StartingPieces();
    // Checks the list itself before it is used as the measure: 8 pawns and 8 pieces for each of
    // two sides.
    ASSERT_EQ(pieces.size(), 32u);
    ExpectTablesHoldOnly(pieces);
}

TEST_F(SetupTest, StartingPositionNumbersAreTheBuiltInTable) {
    // 32 pieces need 64 numbers, held as eight rows followed by the eight matching columns.
    // White's king has its row at index 48 and its column at index 56, giving (8, 4).
    const std::array<int, 64> want{
        2, 2, 2, 2, 2, 2, 2, 2,  // black pawn rows
        1, 2, 3, 4, 5, 6, 7, 8,  // black pawn columns
        7, 7, 7, 7, 7, 7, 7, 7,  // white pawn rows
        1, 2, 3, 4, 5, 6, 7, 8,  // white pawn columns
        1, 1, 1, 1, 1, 1, 1, 1,  // black K Q N N B B R R rows
        4, 5, 2, 7, 3, 6, 1, 8,  // and columns
        8, 8, 8, 8, 8, 8, 8, 8,  // white rows
        4, 5, 2, 7, 3, 6, 1, 8,  // and columns
    };
    EXPECT_EQ(StartingPosition, want);
}

TEST_F(SetupTest, LoadStartingPositionResetsEveryEntryFirst) {
    Start();
    // Instances 7 and 9 lie beyond those the starting position uses (queen 1, pawns 1 to 8), so a
    // load that only overwrote the starting pieces would leave them standing.
    Place(WhiteCode, Queen, 7, 4, 4);
    Place(BlackCode, Pawn, 9, 5, 5);
    LoadStartingPosition(state);
    EXPECT_EQ(Entry(WhiteCode, Queen, 7)[Row], 0);
    EXPECT_EQ(Entry(WhiteCode, Queen, 7)[Column], 0);
    EXPECT_EQ(Entry(BlackCode, Pawn, 9)[Row], 0);
    // Marking alive is a separate step after loading. Queen 1 is checked too, so the test cannot
    // pass by everything being dead.
    MarkStartingPiecesAlive(state);
    EXPECT_EQ(Entry(WhiteCode, Queen, 7)[Alive], DeadValue);
    EXPECT_EQ(Entry(BlackCode, Pawn, 9)[Alive], DeadValue);
    EXPECT_EQ(Entry(WhiteCode, Queen, 1)[Alive], AliveValue);
}

TEST_F(SetupTest, StartValuesOfTheFields) {
    Start();
    EXPECT_EQ(screen.mode(), ScreenMode::GraphicsMode);
    EXPECT_EQ(state.CursorRow, 4);
    EXPECT_EQ(state.CursorCol, 4);
    EXPECT_EQ(state.FromRow, 0);
    EXPECT_EQ(state.FromCol, 0);
    EXPECT_EQ(state.LastKey, "");
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.ShowMoves, 0);
    EXPECT_EQ(state.FlipOffset, 0);
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(state.CastleLostBlack1, CastleOpenValue);
    EXPECT_EQ(state.CastleLostBlack8, CastleOpenValue);
    EXPECT_EQ(state.CastleLostWhite1, CastleOpenValue);
    EXPECT_EQ(state.CastleLostWhite8, CastleOpenValue);
    EXPECT_EQ(state.QueenCount, 1);
    EXPECT_EQ(state.KnightCount, 2);
    EXPECT_EQ(state.BishopCount, 2);
    EXPECT_EQ(state.RookCount, 8);
    // The character codes of H, P, M and K are 72, 80, 77 and 75, the PC scan codes of Up, Down,
    // Right and Left.
    EXPECT_EQ(state.PrevRowKey, "H");
    EXPECT_EQ(state.NextRowKey, "P");
    EXPECT_EQ(state.NextColKey, "M");
    EXPECT_EQ(state.PrevColKey, "K");
    // The board drawing leaves its alternation flag at 1.
    EXPECT_EQ(state.SquareColour, 1);
}

TEST_F(SetupTest, StateWhenTheGameFirstWaits) {
    ASSERT_EQ(Play(""), Phase::Main);
    EXPECT_EQ(game.phase, Phase::Main);
    EXPECT_EQ(state.CursorRow, 4);
    EXPECT_EQ(state.CursorCol, 4);
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.ShowMoves, 0);
    // (4, 4) is empty: nothing hovered, no targets.
    EXPECT_EQ(state.HoverKind, 0);
    EXPECT_EQ(state.HoverSide, 0);
    EXPECT_EQ(state.HoverInstance, 0);
    EXPECT_EQ(state.OwnSide, BlackCode);
    EXPECT_EQ(state.EnemySide, WhiteCode);
    EXPECT_TRUE(BoardSlots().empty());
    for (int row = 3; row <= 6; ++row) {
        for (int col = 1; col <= 8; ++col) {
            EXPECT_EQ(state.BoardMap.at(row, col, PlaneSide), EmptyCode) << row << "," << col;
        }
    }
    // The picture: every starting piece, the cursor box on (4, 4), no markers.
    for (const PieceAt& p : StartingPieces()) {
        EXPECT_TRUE(InteriorIs(p.row, p.col, p.kind, p.side));
    }
    for (int row = 3; row <= 6; ++row) {
        for (int col = 1; col <= 8; ++col)
            EXPECT_TRUE(InteriorIs(row, col, 0, 0));
    }
    EXPECT_TRUE(OutlineIs(4, 4, CursorColour));
    // Two opposite corners stand in for the squares without the cursor.
    EXPECT_TRUE(OutlineIs(1, 1, OutlineColour));
    EXPECT_TRUE(OutlineIs(8, 8, OutlineColour));
}

}  // namespace
}  // namespace chess::test
