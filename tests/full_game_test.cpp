// Whole games played from key scripts, checked against what the players
// would expect to see on the board.
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

std::string ReadGame(const std::string& name) {
    return ReadTestFile("games/" + name);
}

class FullGameTest : public GameTest {
protected:
    // The piece tables hold exactly these pieces alive; every other entry is
    // out of play at row 0, column 0. The map and the picture agree.
    void ExpectPosition(const std::vector<PieceAt>& alive) {
        ExpectTablesHoldOnly(alive);
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
                std::array<int, 3> want{EmptyCode, EmptyCode, EmptyCode};
                int kind = 0;
                int colour = 0;
                for (const PieceAt& p : alive) {
                    if (p.row == row && p.col == col) {
                        want = {p.side, p.kind, p.instance};
                        kind = p.kind;
                        colour = p.side;
                    }
                }
                const std::array<int, 3> map{state.BoardMap.at(row, col, PlaneSide),
                                             state.BoardMap.at(row, col, PlaneKind),
                                             state.BoardMap.at(row, col, PlaneInstance)};
                EXPECT_EQ(map, want) << "map at " << row << "," << col;
                EXPECT_TRUE(InteriorIs(row, col, kind, colour));
            }
        }
    }
};

TEST_F(FullGameTest, KeyScriptsUseOnlyKnownTokens) {
    for (const char* name : {"full_game.keys", "midgame.keys"}) {
        EXPECT_NO_THROW(KeysFromScript(ReadGame(name))) << name;
    }
}

// Both sides castle (White toward column 1, Black toward column 8), both
// Kings are taken and play goes on, pawns become a Knight (Black), a Queen
// (White), a Rook (Black) and a Bishop (White) after ignored keys, the board
// is turned while browsing and with a piece in hand, the markers are shown
// and hidden, and the exit question is answered once with "x" and at the end
// with Esc.
TEST_F(FullGameTest, FullGameEndsInTheExpectedPosition) {
    ASSERT_EQ(Play(ReadGame("full_game.keys")), Phase::Exited);
    EXPECT_EQ(keys_taken(), KeysFromScript(ReadGame("full_game.keys")).size())
        << "left by the script's last key";
    EXPECT_EQ(screen.mode(), ScreenMode::TextMode);

    constexpr int W = WhiteCode;
    constexpr int B = BlackCode;
    ExpectPosition({
        // White: Queen 2 and Bishop 3 are promoted pawns; Rook 1 castled to
        // (8, 3) and then took Black's promoted Rook on (8, 2).
        {W, Queen, 2, 1, 5},
        {W, Bishop, 3, 1, 7},
        {W, Pawn, 2, 6, 3},
        {W, Pawn, 6, 7, 6},
        {W, Pawn, 7, 7, 7},
        {W, Rook, 1, 8, 2},
        {W, Bishop, 2, 8, 6},
        {W, Knight, 2, 8, 7},
        {W, Rook, 2, 8, 8},
        // Black: Knight 3 is a promoted pawn that took a pawn on (7, 3).
        {B, Rook, 1, 1, 1},
        {B, Bishop, 1, 1, 3},
        {B, Pawn, 1, 2, 1},
        {B, Pawn, 3, 2, 3},
        {B, Pawn, 6, 2, 6},
        {B, Pawn, 8, 2, 8},
        {B, Knight, 1, 3, 3},
        {B, Knight, 2, 3, 6},
        {B, Knight, 3, 7, 3},
    });

    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.CursorRow, 3);
    EXPECT_EQ(state.CursorCol, 3);
    EXPECT_EQ(state.HoverSide, BlackCode);
    EXPECT_EQ(state.HoverKind, Knight);
    EXPECT_EQ(state.HoverInstance, 1);
    EXPECT_EQ(state.FlipOffset, 0);
    EXPECT_EQ(state.PrevRowKey, "H");
    EXPECT_EQ(state.NextColKey, "M");
    EXPECT_EQ(state.ShowMoves, 0);
    EXPECT_EQ(state.LastKey, "\x1b");
    EXPECT_EQ(state.QueenCount, 2);
    EXPECT_EQ(state.KnightCount, 3);
    EXPECT_EQ(state.BishopCount, 3);
    EXPECT_EQ(state.RookCount, 9);
    EXPECT_EQ(state.CastleLostBlack1, CastleLostValue);
    EXPECT_EQ(state.CastleLostBlack8, CastleLostValue);
    EXPECT_EQ(state.CastleLostWhite1, CastleLostValue);
    EXPECT_EQ(state.CastleLostWhite8, CastleLostValue);
    // The graphics picture as it stood at exit: the cursor box on (3, 3) and
    // the last question on text row 15.
    EXPECT_TRUE(OutlineIs(3, 3, CursorColour));
    Screen reference;
    reference.SetScreenMode(ScreenMode::GraphicsMode);
    reference.SetTextCursor(15, 45);
    reference.PrintLine(kExitQuestion);
    for (int y = 14 * Screen::kCellHeight; y < 15 * Screen::kCellHeight; ++y) {
        for (int x = 352; x < Screen::kWidth; ++x) {
            ASSERT_EQ(Px(x, y), reference.PixelAt(x, y)) << x << "," << y;
        }
    }
}

TEST_F(FullGameTest, MidgameStopsWithTheQueenHoveredAndHerMarkersShown) {
    ASSERT_EQ(Play(ReadGame("midgame.keys")), Phase::Main);
    EXPECT_EQ(game.phase, Phase::Main);
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(state.ShowMoves, 1);
    EXPECT_EQ(state.HoverSide, WhiteCode);
    EXPECT_EQ(state.HoverKind, Queen);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 5), (std::array<int, 3>{AliveValue, 4, 4}));
    EXPECT_EQ(Entry(BlackCode, Pawn, 4), (std::array<int, 3>{DeadValue, 0, 0}));
    EXPECT_EQ(Entry(WhiteCode, Knight, 2), (std::array<int, 3>{AliveValue, 6, 6}));
    EXPECT_EQ(Entry(BlackCode, Knight, 1), (std::array<int, 3>{AliveValue, 3, 3}));
    EXPECT_EQ(Entry(BlackCode, Bishop, 1), (std::array<int, 3>{AliveValue, 4, 6}));
    for (int row = 2; row <= 7; ++row)
        EXPECT_TRUE(CircleIs(row, 5, MarkerColour)) << row;
    EXPECT_TRUE(OutlineIs(8, 5, CursorColour));
}

}  // namespace
}  // namespace chess::test
