// Putting a picked-up piece down: the move, the capture, the turn.
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Plays put-downs and checks what they change in the piece tables, the board map, the side to move
// and the picture. The work falls into two steps: the put-down moves the piece, marks a captured
// one dead, empties the vacated square in the map and passes the turn; the cycle after it parks
// the dead piece and rebuilds the map. PutDown stops between the two, while Keys runs on through
// the cycle, so the choice of helper decides which state a test sees.
class MoveExecutionTest : public GameTest {
protected:
    // Hand-made position; the cursor on `at`, a cycle pending.
    void Position(std::initializer_list<std::array<int, 5>> pieces, int side_to_move, Square at) {
        // Start lays out a full game, so the pieces are cleared before the listed ones go in. The
        // five numbers are side, kind, instance, row and column. Ready comes last, when the
        // position is complete.
        Start();
        ClearPieces();
        for (const auto& p : pieces)
            Place(p[0], p[1], p[2], p[3], p[4]);
        Ready(side_to_move, at);
    }
    // The put-down itself, without the cycle after it.
    void PutDown() { HandleNow("Space"); }
};

TEST_F(MoveExecutionTest, PawnDoubleStepRightAfterThePutDown) {
    ASSERT_EQ(Play("Down Down Down Space Up Up"), Phase::Main);
    PutDown();
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.SideToMove, BlackCode);
    // Table entries read alive, row, column: pawn 4 went from (7, 4) to (5, 4).
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4), (std::array<int, 3>{AliveValue, 5, 4}));
    for (int plane : {PlaneSide, PlaneKind, PlaneInstance}) {
        EXPECT_EQ(state.BoardMap.at(7, 4, plane), EmptyCode);
    }
    EXPECT_EQ(state.SquareColour, ExpectedSquareColour(7, 4));  // the vacated square's
    EXPECT_TRUE(InteriorIs(7, 4, 0, 0));
    EXPECT_TRUE(InteriorIs(5, 4, Pawn, WhiteCode));
    // No Alive attribute changed.
    for (int side : {BlackCode, WhiteCode}) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (int i = 1; i <= InstanceCount; ++i) {
                // Start-up fills pawn instances 1 to 8, one King, one Queen, and two of each kind
                // from Knight up. The other instances stay dead, and a move without a capture must
                // not change that.
                const bool placed = kind == Pawn ? i <= 8 : (i == 1 || (i == 2 && kind >= Knight));
                EXPECT_EQ(Entry(side, kind, i)[Alive], placed ? AliveValue : DeadValue);
            }
        }
    }
}

TEST_F(MoveExecutionTest, TurnPassesBackAndForth) {
    ASSERT_EQ(Play("Down Down Down Space Up Space"), Phase::Main);
    EXPECT_EQ(state.SideToMove, BlackCode);
    // White may not move again: its pawn cannot be picked up.
    ASSERT_EQ(Keys("Space"), Phase::Main);
    // The cursor still stands on the moved pawn at (6, 4), so it is the turn, not an empty square,
    // that refuses the pick-up.
    EXPECT_EQ(state.SelectionState, 0);
    ASSERT_EQ(Keys("Up Up Up Up Space Down Space"), Phase::Main);
    EXPECT_EQ(Entry(BlackCode, Pawn, 4), (std::array<int, 3>{AliveValue, 3, 4}));
    EXPECT_EQ(state.SideToMove, WhiteCode);
    // Hovering ignores the turn: Black's pawn under the cursor is reported although White is to
    // move.
    EXPECT_EQ(state.HoverSide, BlackCode);
    EXPECT_EQ(state.HoverKind, Pawn);
}

TEST_F(MoveExecutionTest, CaptureKillsAtOnceAndParksOnTheNextCycle) {
    Position({{{WhiteCode, Rook, 1, 5, 4}},
              {{BlackCode, Knight, 2, 2, 4}},
              {{BlackCode, King, 1, 1, 1}},
              {{WhiteCode, King, 1, 8, 8}}},
             WhiteCode, {5, 4});
    ASSERT_EQ(Keys("Space Up Up"), Phase::Main);
    ASSERT_EQ(Keys("Up"), Phase::Main);
    PutDown();
    // The captured Knight is dead but still holds (2, 4), the same square as the Rook. Code that
    // looks a piece up by its square between the two steps has to check Alive as well.
    EXPECT_EQ(Entry(BlackCode, Knight, 2), (std::array<int, 3>{DeadValue, 2, 4}));
    EXPECT_EQ(Entry(WhiteCode, Rook, 1), (std::array<int, 3>{AliveValue, 2, 4}));
    EXPECT_EQ(state.SideToMove, BlackCode);
    // Nothing of the Knight's picture is left under the Rook.
    EXPECT_TRUE(InteriorIs(2, 4, Rook, WhiteCode));
    EXPECT_TRUE(InteriorIs(5, 4, 0, 0));
    // The destination keeps its map entry until the rebuild.
    EXPECT_EQ(state.BoardMap.at(2, 4, PlaneSide), BlackCode);
    // An empty key string runs just the pending cycle, which sends the dead Knight to (0, 0) and
    // gives (2, 4) in the map to the Rook.
    ASSERT_EQ(Keys(""), Phase::Main);
    EXPECT_EQ(Entry(BlackCode, Knight, 2), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(state.BoardMap.at(2, 4, PlaneSide), WhiteCode);
    EXPECT_EQ(state.BoardMap.at(2, 4, PlaneKind), Rook);
    EXPECT_EQ(state.BoardMap.at(5, 4, PlaneSide), EmptyCode);
    // Only the destination was emptied of its piece.
    EXPECT_EQ(Entry(BlackCode, King, 1), (std::array<int, 3>{AliveValue, 1, 1}));
}

// Keys includes the cycle, so the King is already parked when it is checked. White's pawn on (7,
// 8) can still be picked up and moved with no King on its side.
TEST_F(MoveExecutionTest, KingIsCapturedLikeAnyPieceAndTheGameGoesOn) {
    Position({{{BlackCode, Queen, 1, 4, 4}},
              {{WhiteCode, King, 1, 7, 4}},
              {{WhiteCode, Pawn, 8, 7, 8}},
              {{BlackCode, King, 1, 1, 1}}},
             BlackCode, {4, 4});
    ASSERT_EQ(Keys("Space Down Down Down Space"), Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, King, 1), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_TRUE(InteriorIs(7, 4, Queen, BlackCode));
    // White plays on with its pawn.
    ASSERT_EQ(Keys("Right Right Right Right Space Up Space"), Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 8), (std::array<int, 3>{AliveValue, 6, 8}));
    EXPECT_EQ(state.SideToMove, BlackCode);
}

// Black's pawn passes over (3, 5) and lands beside White's, the usual en passant position. White's
// pawn is still given a single target, straight ahead.
TEST_F(MoveExecutionTest, PawnHasNoEnPassant) {
    Position({{{WhiteCode, Pawn, 4, 4, 4}}, {{BlackCode, Pawn, 5, 2, 5}}}, BlackCode, {2, 5});
    ASSERT_EQ(Keys("Space Down Down Space"), Phase::Main);
    ASSERT_EQ(Entry(BlackCode, Pawn, 5), (std::array<int, 3>{AliveValue, 4, 5}));
    ASSERT_EQ(Keys("Left"), Phase::Main);
    EXPECT_EQ(state.HoverKind, Pawn);
    std::vector<std::pair<int, Square>> want{{1, {3, 4}}};
    EXPECT_EQ(BoardSlots(), want);
    // A put-down on (3, 5) moves nothing and takes nothing.
    ASSERT_EQ(Keys("Space Up Right Space"), Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4), (std::array<int, 3>{AliveValue, 4, 4}));
    EXPECT_EQ(Entry(BlackCode, Pawn, 5), (std::array<int, 3>{AliveValue, 4, 5}));
    EXPECT_EQ(state.SideToMove, WhiteCode);
}

// The cursor is on (4, 4), three squares ahead of the pawn and out of its reach. ExecuteMove
// returns false and clears SelectionState; the copies taken beforehand show that tables, map and
// picture are untouched.
TEST_F(MoveExecutionTest, ExecuteMoveAloneOnANonTargetOnlyEndsThePickUp) {
    ASSERT_EQ(Play("Down Down Down Space Up Up Up"), Phase::Main);
    const PieceTable white = state.WhitePieces;
    const PieceTable black = state.BlackPieces;
    const BoardMapGrid map = state.BoardMap;
    const Screen::Picture before = screen.picture();
    EXPECT_FALSE(ExecuteMove(state));
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(state.WhitePieces, white);
    EXPECT_EQ(state.BlackPieces, black);
    EXPECT_TRUE(state.BoardMap == map);
    EXPECT_TRUE(screen.picture() == before);
}

}  // namespace
}  // namespace chess::test
