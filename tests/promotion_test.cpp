// A pawn on the far row becomes the piece named by its letter.
#include "platform/keys.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Tests what happens when a pawn is put down on its far row. PawnsReady sets up a board of pawns
// and Kings, key strings then lift a pawn, move the cursor and put the pawn down, and the game
// waits for a letter before the move is complete. The checks compare three views of the result:
// the piece entries, the board map, and the picture on the screen. Numbers for new pieces come
// from one counter per kind in the shared state, so the order of promotions decides which instance
// each side gets.
class PromotionTest : public GameTest {
protected:
    // White pawns 1..3 on (2, 1..3), Black pawns 6..8 on (7, 6..8), Kings
    // out of the way; the far rows are free above and below them.
    void PawnsReady(int side_to_move, Square cursor) {
        Start();
        ClearPieces();
        // Instance and column are the same number for these pawns, so the tests can name the pawn
        // at (2, 2) as White pawn 2 and the one at (7, 7) as Black pawn 7.
        for (int i = 1; i <= 3; ++i)
            Place(WhiteCode, Pawn, i, 2, i);
        for (int i = 6; i <= 8; ++i)
            Place(BlackCode, Pawn, i, 7, i);
        Place(WhiteCode, King, 1, 5, 8);
        Place(BlackCode, King, 1, 4, 1);
        Ready(side_to_move, cursor);
    }
    // Returns the planes in the order side, kind, instance, the order the expected arrays are
    // written in.
    std::array<int, 3> MapAt(int row, int col) const {
        return {state.BoardMap.at(row, col, PlaneSide), state.BoardMap.at(row, col, PlaneKind),
                state.BoardMap.at(row, col, PlaneInstance)};
    }
};

struct LetterCase {
    std::string letter;
    int side;
    int kind;
    // The number the new piece must get, one above the kind's starting counter: Queen 1 gives 2,
    // Knight and Bishop 2 give 3, Rook 8 gives 9.
    int instance;
};

// GoogleTest finds this operator and uses it to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& out, const LetterCase& c) {
    return out << c.letter << " by side " << c.side;
}

class PromotionLetterTest : public PromotionTest,
                            public ::testing::WithParamInterface<LetterCase> {};

TEST_P(PromotionLetterTest, LetterChoosesThePiece) {
    const LetterCase& c = GetParam();
    const bool white = c.side == WhiteCode;
    const Square from = white ? Square{2, 2} : Square{7, 7};
    const Square to = white ? Square{1, 2} : Square{8, 7};
    const int pawn = white ? 2 : 7;
    PawnsReady(c.side, from);
    // Only the lift and the cursor move go through Keys. The put-down is sent separately so that
    // the wait can then be driven one key at a time through ChoosePromotion.
    ASSERT_EQ(Keys(white ? "Space Up" : "Space Down"), Phase::Main);
    // The put-down leaves the game in the promotion wait, and that wait
    // drops lower case, the Up arrow (NUL "H"), Esc and Space: each leaves
    // it where it was.
    HandleNow("Space");
    ASSERT_EQ(game.phase, Phase::Promotion);
    for (const std::string& dropped : {std::string("q"), ExtendedKey(kUpCode), std::string("\x1b"),
                                       std::string(" "), std::string()}) {
        EXPECT_FALSE(ChoosePromotion(game, dropped)) << testing::PrintToString(dropped);
        EXPECT_EQ(game.phase, Phase::Promotion);
        // A dropped key must not have created the piece either, so its entry is still dead and off
        // the board.
        EXPECT_EQ(Entry(c.side, c.kind, c.instance), (std::array<int, 3>{DeadValue, 0, 0}));
    }
    EXPECT_TRUE(ChoosePromotion(game, c.letter));
    EXPECT_EQ(game.phase, Phase::Main);
    EXPECT_EQ(Entry(c.side, Pawn, pawn), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(c.side, c.kind, c.instance), (std::array<int, 3>{AliveValue, to.row, to.col}));
    EXPECT_EQ(MapAt(to.row, to.col), (std::array<int, 3>{c.side, c.kind, c.instance}));
    EXPECT_EQ(state.SideToMove, white ? BlackCode : WhiteCode);
    // Only the chosen kind's counter may move: for "H" Knights go from 2 to 3 while Queens stay at
    // 1, Bishops at 2 and Rooks at 8.
    EXPECT_EQ(state.QueenCount, c.kind == Queen ? 2 : 1);
    EXPECT_EQ(state.KnightCount, c.kind == Knight ? 3 : 2);
    EXPECT_EQ(state.BishopCount, c.kind == Bishop ? 3 : 2);
    EXPECT_EQ(state.RookCount, c.kind == Rook ? 9 : 8);
    EXPECT_EQ(screen.mode(), ScreenMode::GraphicsMode);  // Esc did not end the game
    // The pawn's picture is gone; the new piece shows with the next cycle.
    EXPECT_TRUE(InteriorIs(to.row, to.col, 0, 0));
    NeedCycle();
    ASSERT_EQ(Keys(""), Phase::Main);
    // The cursor still stands on the promotion square, so the cycle finds the new piece under it.
    EXPECT_EQ(state.HoverKind, c.kind);
    EXPECT_EQ(state.HoverInstance, c.instance);
    EXPECT_TRUE(InteriorIs(to.row, to.col, c.kind, c.side));
    EXPECT_TRUE(InteriorIs(from.row, from.col, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Letters, PromotionLetterTest,
    ::testing::Values(LetterCase{"Q", WhiteCode, Queen, 2}, LetterCase{"H", WhiteCode, Knight, 3},
                      LetterCase{"E", WhiteCode, Bishop, 3}, LetterCase{"F", WhiteCode, Rook, 9},
                      LetterCase{"Q", BlackCode, Queen, 2}, LetterCase{"H", BlackCode, Knight, 3},
                      LetterCase{"E", BlackCode, Bishop, 3}, LetterCase{"F", BlackCode, Rook, 9}),
    [](const ::testing::TestParamInfo<LetterCase>& p) {
        // Both sides use the same four letters, so the side's name is needed to keep the test
        // names unique, as in WhiteQ and BlackQ.
        return std::string(p.param.side == WhiteCode ? "White" : "Black") + p.param.letter;
    });

TEST_F(PromotionTest, WaitsForALetterWithThePawnAlreadyGone) {
    PawnsReady(WhiteCode, {2, 1});
    ASSERT_EQ(Keys("Space Up Space q Up Esc"), Phase::Promotion);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 1), (std::array<int, 3>{DeadValue, 0, 0}));
    // The counter is 1 although PawnsReady places no Queen: it holds the last number given out,
    // not the pieces alive.
    EXPECT_EQ(state.QueenCount, 1);
    EXPECT_EQ(state.SelectionState, 0);
}

TEST_F(PromotionTest, CountersAreSharedByBothSides) {
    PawnsReady(WhiteCode, {2, 1});
    // From (1, 1) six Downs and five Rights bring the cursor to (7, 6), where Black pawn 6 stands.
    ASSERT_EQ(Keys("Space Up Space Q "  // White Queen 2 on (1, 1)
                   "Down Down Down Down Down Down Right Right Right Right Right "
                   "Space Down Space Q"),  // Black Queen 3 on (8, 6)
              Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, Queen, 2), (std::array<int, 3>{AliveValue, 1, 1}));
    EXPECT_EQ(Entry(BlackCode, Queen, 3), (std::array<int, 3>{AliveValue, 8, 6}));
    // White's promotion used number 2, so Black skips it and its own entry 2 stays dead.
    EXPECT_EQ(Entry(BlackCode, Queen, 2), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(WhiteCode, Queen, 3), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(state.QueenCount, 3);
    EXPECT_TRUE(InteriorIs(8, 6, Queen, BlackCode));
    EXPECT_TRUE(InteriorIs(1, 1, Queen, WhiteCode));
}

TEST_F(PromotionTest, RooksGetNineAndTenThenTheLetterIsRefused) {
    PawnsReady(WhiteCode, {2, 1});
    ASSERT_EQ(Keys("Space Up Space F "  // White Rook 9 on (1, 1)
                   "Down Down Down Down Down Down Right Right Right Right Right "
                   "Space Down Space F "                     // Black Rook 10 on (8, 6)
                   "Up Up Up Up Up Up Left Left Left Left "  // White pawn (2, 2)
                   "Space Up Space F F Q"),                  // no Rook left: a Queen
              Phase::Main);
    EXPECT_EQ(game.phase, Phase::Main);
    // The refused letters are consumed too: 4 + 11 + 4 + 10 + 6 keys make 35.
    EXPECT_EQ(keys_taken(), 35u);
    EXPECT_EQ(Entry(WhiteCode, Rook, 9), (std::array<int, 3>{AliveValue, 1, 1}));
    EXPECT_EQ(Entry(BlackCode, Rook, 10), (std::array<int, 3>{AliveValue, 8, 6}));
    EXPECT_EQ(Entry(WhiteCode, Rook, 10), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(WhiteCode, Queen, 2), (std::array<int, 3>{AliveValue, 1, 2}));
    EXPECT_EQ(state.RookCount, 10);
    EXPECT_EQ(state.QueenCount, 2);
    EXPECT_EQ(state.SideToMove, BlackCode);
    EXPECT_TRUE(InteriorIs(1, 2, Queen, WhiteCode));
}

TEST_F(PromotionTest, RefusedLetterKeepsWaiting) {
    PawnsReady(WhiteCode, {2, 1});
    // Setting the counter to its limit directly spares the two promotions that would otherwise be
    // needed to reach it.
    state.RookCount = 10;
    ASSERT_EQ(Keys("Space Up Space F F"), Phase::Promotion);
    EXPECT_EQ(state.RookCount, 10);
    for (int i = 1; i <= InstanceCount; ++i) {
        EXPECT_EQ(Entry(WhiteCode, Rook, i), (std::array<int, 3>{DeadValue, 0, 0}));
    }
}

TEST_F(PromotionTest, CaptureOntoTheFarRowPromotesToo) {
    PawnsReady(WhiteCode, {2, 3});
    Place(BlackCode, Rook, 1, 1, 4);
    // The Rook is placed after PawnsReady has finished, so the pieces are drawn again to bring the
    // screen in line with the state.
    DrawAllPieces(state, screen);
    // The cursor goes from (2, 3) by way of (1, 3) to (1, 4), a diagonal capture for the pawn.
    ASSERT_EQ(Keys("Space Up Right Space E"), Phase::Main);
    EXPECT_EQ(Entry(BlackCode, Rook, 1), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(WhiteCode, Bishop, 3), (std::array<int, 3>{AliveValue, 1, 4}));
    EXPECT_EQ(MapAt(1, 4), (std::array<int, 3>{WhiteCode, Bishop, 3}));
    EXPECT_TRUE(InteriorIs(1, 4, Bishop, WhiteCode));
}

TEST_F(PromotionTest, NonTargetOnTheFarRowIsNoPromotion) {
    PawnsReady(WhiteCode, {2, 2});
    ASSERT_EQ(Keys("Space Up Right Space Q"), Phase::Main);  // (1, 3): empty, no target
    EXPECT_EQ(game.phase, Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 2), (std::array<int, 3>{AliveValue, 2, 2}));
    // No promotion wait was opened, so the Q that follows creates nothing.
    EXPECT_EQ(state.QueenCount, 1);
    EXPECT_EQ(state.SideToMove, WhiteCode);
}

TEST_F(PromotionTest, TurnedBoardKeepsTheLetters) {
    PawnsReady(WhiteCode, {2, 1});
    // Turned, the Down arrow goes toward row 1; "H" is still the Knight.
    ASSERT_EQ(Keys("F1 Space Down Space Up H"), Phase::Main);
    EXPECT_EQ(Entry(WhiteCode, Knight, 3), (std::array<int, 3>{AliveValue, 1, 1}));
    // The Up after the put-down falls into the wait and is dropped, so the cursor has not left the
    // square. Its row and column are those of the board, whichever way it is turned.
    EXPECT_EQ((Square{state.CursorRow, state.CursorCol}), (Square{1, 1}));
    EXPECT_TRUE(InteriorIs(1, 1, Knight, WhiteCode));
}

}  // namespace
}  // namespace chess::test
