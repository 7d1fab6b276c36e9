// Castling rights and the Rook's half of castling.
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Plays castling moves, and moves that must not castle, on boards holding only Kings, Rooks and at
// most one more piece. KingsAndRooks builds the position, key strings drive the cursor, and the
// results are read from the piece tables, the board map, the four castling flags and the pixels.
// The two parameterised suites make the put-down through HandleNow, so they see the state right
// after it. An extra piece is placed after KingsAndRooks and drawn with DrawAllPieces before the
// first key.
class CastlingTest : public GameTest {
protected:
    // Both Kings and all four Rooks on their start squares, nothing else.
    void KingsAndRooks(int side_to_move, Square cursor) {
        Start();
        ClearPieces();
        Place(WhiteCode, King, 1, 8, 4);
        Place(WhiteCode, Rook, 1, 8, 1);
        Place(WhiteCode, Rook, 2, 8, 8);
        Place(BlackCode, King, 1, 1, 4);
        Place(BlackCode, Rook, 1, 1, 1);
        Place(BlackCode, Rook, 2, 1, 8);
        Ready(side_to_move, cursor);
    }
    // Same order as the flags column of the case tables, so one comparison also catches a flag
    // that changed without cause. White castling gives {O, O, L, L}.
    std::array<int, 4> Flags() const {
        return {state.CastleLostBlack1, state.CastleLostBlack8, state.CastleLostWhite1,
                state.CastleLostWhite8};
    }
    // Looks for the square among the board's slots. The answer depends on the piece under the
    // cursor, so callers first assert that HoverKind is King.
    bool Offered(Square square) const {
        for (const auto& slot : BoardSlots()) {
            if (slot.second == square) return true;
        }
        return false;
    }
};

struct CastleCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    std::string name;
    int side;
    int direction;  // -1 toward column 1, +1 toward column 8
    // As KingsAndRooks places them, instance 1 stands on column 1 and instance 2 on column 8.
    int rook_instance;
    int rook_from;
    // The square the King passes over: column 3 when it goes from 4 to 2, column 5 when it goes
    // from 4 to 6.
    int rook_to;
    std::array<int, 4> flags;  // Black1, Black8, White1, White8 afterwards
};

std::ostream& operator<<(std::ostream& out, const CastleCase& c) {
    return out << c.name;
}

class CastleTest : public CastlingTest, public ::testing::WithParamInterface<CastleCase> {};

TEST_P(CastleTest, KingMovesTwoAndTheRookComesAcross) {
    const CastleCase& c = GetParam();
    const int row = c.side == BlackCode ? 1 : 8;
    KingsAndRooks(c.side, {row, 4});
    // The cursor starts on the King, so Space picks it up and the arrows carry it two columns. The
    // put-down is left out here and made alone below.
    const std::string keys = c.direction < 0 ? "Space Left Left" : "Space Right Right";
    ASSERT_EQ(Keys(keys), Phase::Main);
    HandleNow("Space");
    // Direction -1 gives column 2, direction +1 gives column 6.
    const int king_to = 4 + 2 * c.direction;
    EXPECT_EQ(Entry(c.side, King, 1), (std::array<int, 3>{AliveValue, row, king_to}));
    EXPECT_EQ(Entry(c.side, Rook, c.rook_instance),
              (std::array<int, 3>{AliveValue, row, c.rook_to}));
    // The Rook that takes no part must keep its start column.
    const int other = c.rook_instance == 1 ? 2 : 1;
    EXPECT_EQ(Entry(c.side, Rook, other)[Column], other == 1 ? 1 : 8);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(state.SideToMove, c.side == WhiteCode ? BlackCode : WhiteCode);
    // Right after the put-down the Rook's old square is empty in the map.
    EXPECT_EQ(state.BoardMap.at(row, c.rook_from, PlaneSide), EmptyCode);
    EXPECT_EQ(state.BoardMap.at(row, 4, PlaneSide), EmptyCode);
    EXPECT_TRUE(InteriorIs(row, 4, 0, 0));
    EXPECT_TRUE(InteriorIs(row, c.rook_from, 0, 0));
    EXPECT_TRUE(InteriorIs(row, c.rook_to, Rook, c.side));
    EXPECT_TRUE(InteriorIs(row, king_to, King, c.side));
    // Plays no key. Only after this call is the Rook looked up on its new square in the map; the
    // checks above read the tables, the pixels and the emptied squares.
    ASSERT_EQ(Keys(""), Phase::Main);
    EXPECT_EQ(state.BoardMap.at(row, c.rook_to, PlaneKind), Rook);
    EXPECT_EQ(state.BoardMap.at(row, c.rook_to, PlaneInstance), c.rook_instance);
    EXPECT_EQ(state.BoardMap.at(row, c.rook_from, PlaneKind), EmptyCode);
}

// Short names keep the four-flag arrays below readable as one row each.
constexpr int L = CastleLostValue;
constexpr int O = CastleOpenValue;

INSTANTIATE_TEST_SUITE_P(
    BothSidesBothWays, CastleTest,
    ::testing::Values(CastleCase{"WhiteTowardColumn1", WhiteCode, -1, 1, 1, 3, {O, O, L, L}},
                      CastleCase{"WhiteTowardColumn8", WhiteCode, +1, 2, 8, 5, {O, O, L, L}},
                      CastleCase{"BlackTowardColumn1", BlackCode, -1, 1, 1, 3, {L, L, O, O}},
                      CastleCase{"BlackTowardColumn8", BlackCode, +1, 2, 8, 5, {L, L, O, O}}),
    [](const ::testing::TestParamInfo<CastleCase>& p) { return p.param.name; });

// A right once lost stays lost: both pieces end on their start squares, yet White has lost both
// flags and Black the one of Rook 1. Black's Rook 2 did not move, so its flag stays open.
TEST_F(CastlingTest, KingThatMovedAndCameBackMayNotCastle) {
    KingsAndRooks(WhiteCode, {8, 4});
    // White King out and back, Black Rook 1 steps down and back.
    ASSERT_EQ(Keys("Space Up Space "
                   "Up Up Up Up Up Up Left Left Left Space Down Space "
                   "Down Down Down Down Down Right Right Right Space Down Space "
                   "Up Up Up Up Up Up Left Left Left Space Up Space"),
              Phase::Main);
    ASSERT_EQ(Entry(WhiteCode, King, 1), (std::array<int, 3>{AliveValue, 8, 4}));
    ASSERT_EQ(Entry(BlackCode, Rook, 1), (std::array<int, 3>{AliveValue, 1, 1}));
    EXPECT_EQ(Flags(), (std::array<int, 4>{L, O, L, L}));
    // The last put-down left the cursor on (1, 1). Seven rows down and three columns right bring
    // it to the King on (8, 4).
    ASSERT_EQ(Keys("Down Down Down Down Down Down Down Right Right Right"), Phase::Main);
    ASSERT_EQ(state.HoverKind, King);
    EXPECT_FALSE(Offered({8, 2}));
    EXPECT_FALSE(Offered({8, 6}));
}

// White's Rook 2 goes from (8, 8) to (7, 8) and Black's from (1, 8) to (2, 8), each closing one
// flag. White's King may then still castle toward column 1 but not toward column 8.
TEST_F(CastlingTest, RookMoveLosesOnlyItsOwnSide) {
    KingsAndRooks(WhiteCode, {8, 8});
    ASSERT_EQ(Keys("Space Up Space"), Phase::Main);
    EXPECT_EQ(Flags(), (std::array<int, 4>{O, O, O, L}));
    ASSERT_EQ(Keys("Up Up Up Up Up Up Space Down Space"), Phase::Main);  // Black Rook 2
    EXPECT_EQ(Flags(), (std::array<int, 4>{O, L, O, L}));
    ASSERT_EQ(Keys("Down Down Down Down Down Down Left Left Left Left"), Phase::Main);
    ASSERT_EQ(state.HoverKind, King);
    EXPECT_TRUE(Offered({8, 2}));
    EXPECT_FALSE(Offered({8, 6}));
}

// The Bishop on (8, 3) stands between King and Rook 1, so (8, 2) is no target although both rights
// are open.
TEST_F(CastlingTest, KingPutDownTwoAwayOnANonTargetMovesNothing) {
    KingsAndRooks(WhiteCode, {8, 4});
    Place(WhiteCode, Bishop, 1, 8, 3);
    DrawAllPieces(state, screen);
    ASSERT_EQ(Keys("Space Left Left"), Phase::Main);
    // Taken with the King in hand over (8, 2), so the comparison shows that the refused put-down
    // itself draws nothing.
    const Screen::Picture before = screen.picture();
    HandleNow("Space");
    EXPECT_EQ(Entry(WhiteCode, King, 1), (std::array<int, 3>{AliveValue, 8, 4}));
    EXPECT_EQ(Entry(WhiteCode, Rook, 1), (std::array<int, 3>{AliveValue, 8, 1}));
    EXPECT_EQ(Flags(), (std::array<int, 4>{O, O, O, O}));
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_TRUE(screen.picture() == before);
}

TEST_F(CastlingTest, CompleteCastlingIgnoresOtherMoves) {
    // A Rook moving two columns is no castling.
    KingsAndRooks(WhiteCode, {8, 1});
    // From (8, 1) to (8, 3) is the same distance as the King's castling step, so the distance
    // alone must not bring another piece along.
    ASSERT_EQ(Keys("Space Right Right Space"), Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, Rook, 1), (std::array<int, 3>{AliveValue, 8, 3}));
    EXPECT_EQ(Entry(WhiteCode, King, 1), (std::array<int, 3>{AliveValue, 8, 4}));
    EXPECT_EQ(Entry(WhiteCode, Rook, 2), (std::array<int, 3>{AliveValue, 8, 8}));
    EXPECT_EQ(Flags(), (std::array<int, 4>{O, O, L, O}));
}

// A King or castling Rook captured on its start square loses the right with
// the capture's own put-down, not one turn later.
struct CapturedCase {
    std::string name;
    int victim_side;
    Square victim;
    Square attacker;  // an enemy Queen with a free line to the victim
    std::array<int, 4> flags;
};

std::ostream& operator<<(std::ostream& out, const CapturedCase& c) {
    return out << c.name;
}

class CapturedOnStartSquareTest : public CastlingTest,
                                  public ::testing::WithParamInterface<CapturedCase> {};

TEST_P(CapturedOnStartSquareTest, LosesTheRightAtOnce) {
    const CapturedCase& c = GetParam();
    const int attacker_side = c.victim_side == WhiteCode ? BlackCode : WhiteCode;
    // The attacker's side is to move and the cursor already stands on the Queen's square, so the
    // first Space picks her up.
    KingsAndRooks(attacker_side, c.attacker);
    Place(attacker_side, Queen, 1, c.attacker.row, c.attacker.col);
    DrawAllPieces(state, screen);
    ASSERT_EQ(Keys("Space " + CursorPath(c.attacker, c.victim)), Phase::Main);
    HandleNow("Space");
    // The row is enough to prove the capture went through, since attacker and victim stand on
    // different rows in each case.
    ASSERT_EQ(Entry(attacker_side, Queen, 1)[Row], c.victim.row);
    EXPECT_EQ(Flags(), c.flags);
}

// A captured King costs its side both flags, a captured Rook only its own. For BlackRook1 the
// Queen goes from (4, 1) to (1, 1) and the flags become {L, O, O, O}.
INSTANTIATE_TEST_SUITE_P(
    SixTests, CapturedOnStartSquareTest,
    ::testing::Values(CapturedCase{"BlackKing", BlackCode, {1, 4}, {4, 4}, {L, L, O, O}},
                      CapturedCase{"BlackRook1", BlackCode, {1, 1}, {4, 1}, {L, O, O, O}},
                      CapturedCase{"BlackRook2", BlackCode, {1, 8}, {4, 8}, {O, L, O, O}},
                      CapturedCase{"WhiteKing", WhiteCode, {8, 4}, {5, 4}, {O, O, L, L}},
                      CapturedCase{"WhiteRook1", WhiteCode, {8, 1}, {5, 1}, {O, O, L, O}},
                      CapturedCase{"WhiteRook2", WhiteCode, {8, 8}, {5, 8}, {O, O, O, L}}),
    [](const ::testing::TestParamInfo<CapturedCase>& p) { return p.param.name; });

TEST_F(CastlingTest, NoCastlingTowardARookCapturedOnItsSquare) {
    KingsAndRooks(BlackCode, {5, 1});
    Place(BlackCode, Queen, 1, 5, 1);
    DrawAllPieces(state, screen);
    // Black's Queen takes White's Rook 1 on (8, 1).
    ASSERT_EQ(Keys("Space Down Down Down Space Right Right Right"), Phase::Main);
    ASSERT_EQ(Entry(WhiteCode, Rook, 1)[Alive], DeadValue);
    ASSERT_EQ(state.HoverKind, King);
    ASSERT_EQ(state.HoverSide, WhiteCode);
    EXPECT_FALSE(Offered({8, 2}));
    EXPECT_TRUE(Offered({8, 6}));
    // The King put down on (8, 2) moves nothing and draws no Rook.
    ASSERT_EQ(Keys("Space Left Left Space"), Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, King, 1), (std::array<int, 3>{AliveValue, 8, 4}));
    // A captured piece keeps its table entry, marked dead and with row and column 0.
    EXPECT_EQ(Entry(WhiteCode, Rook, 1), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(BlackCode, Queen, 1), (std::array<int, 3>{AliveValue, 8, 1}));
    EXPECT_TRUE(InteriorIs(8, 1, Queen, BlackCode));
    // Where Rook 1 would have landed had the castling gone through.
    EXPECT_TRUE(InteriorIs(8, 3, 0, 0));
    EXPECT_TRUE(InteriorIs(8, 4, King, WhiteCode));
    EXPECT_EQ(state.SideToMove, WhiteCode);
}

}  // namespace
}  // namespace chess::test
