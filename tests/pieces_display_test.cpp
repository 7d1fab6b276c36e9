// Where the piece pictures land on the screen. The pictures themselves are
// checked, as the replay tool draws them, by the scripted games' digests
// (tests/games/digests.txt).
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Checks at pixel level that piece pictures land on the right square, both on the unturned board
// and on the one turned by offset 9. Tests draw one piece with DrawPiece or the whole set with
// DrawAllPieces, then compare square interiors or entire pictures. The two functions differ in one
// rule: DrawPiece does nothing while SelectionState is 1, and DrawAllPieces ignores it. Turning
// the board moves a picture to another place but keeps it upright.
class PiecesDisplayTest : public GameTest {
protected:
    // A fresh board, turned or not, with no piece on it.
    void FreshBoard(int flip_offset) {
        // Only the picture is bare. The tables keep their start-up pieces, so a test that needs
        // none to be drawn calls ClearPieces as well.
        Start();
        state.FlipOffset = flip_offset;
        DrawBoardAndPanel(state, screen);
    }
};

struct DrawCase {
    int kind;
    // For a piece this is the code of its side; for Blank it is the colour that fills the
    // picture's area.
    int colour;
    int flip_offset;
    Square square;
};

// GoogleTest prints the parameter with this operator, so a failing case names its kind, colour,
// turn and square.
std::ostream& operator<<(std::ostream& out, const DrawCase& c) {
    return out << "kind " << c.kind << " colour " << c.colour << " flip " << c.flip_offset << " on "
               << c.square;
}

// The base fixture already derives from the GoogleTest test class, so just the parameter interface
// is added here.
class DrawPieceTest : public PiecesDisplayTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawPieceTest, PictureIsPlacedPixelExactAndUpright) {
    const DrawCase& c = GetParam();
    FreshBoard(c.flip_offset);
    DrawPiece(state, screen, c.square.row, c.square.col, c.colour, c.kind);
    // The picture covers x0+6..x0+33, y0+7..y0+34 and nothing else of the
    // square changes.
    EXPECT_TRUE(InteriorIs(c.square.row, c.square.col, c.kind, c.colour));
}

// The cases take in the six kinds, both sides and both turns without trying every combination.
INSTANTIATE_TEST_SUITE_P(
    KindsColoursAndTurns, DrawPieceTest,
    ::testing::Values(DrawCase{Pawn, WhiteCode, 0, {5, 3}}, DrawCase{Knight, BlackCode, 0, {4, 6}},
                      DrawCase{Knight, WhiteCode, 9, {4, 6}}, DrawCase{King, WhiteCode, 9, {2, 7}},
                      DrawCase{Bishop, BlackCode, 9, {6, 1}}, DrawCase{Rook, WhiteCode, 9, {1, 1}},
                      DrawCase{Queen, BlackCode, 0, {8, 8}}, DrawCase{Blank, 5, 0, {3, 3}},
                      DrawCase{Blank, 12, 9, {3, 4}}));

TEST_F(PiecesDisplayTest, TurnedPictureLandsOnTheTurnedSquare) {
    FreshBoard(9);
    DrawPiece(state, screen, 1, 1, WhiteCode, Knight);
    // (1, 1) is drawn at the bottom right; the Knight's head still faces the
    // same way: its first set cell of row 2 is cell 14 from the left.
    EXPECT_EQ(Corner(1, 1), (Point{280, 280}));
    // Cells count from 1, hence the 5 and 6: the picture starts at offset (6, 7), so cell 14 of
    // row 2 is at (299, 288). The pixel to its left must still show the square's colour.
    EXPECT_EQ(Px(280 + 5 + 14, 280 + 6 + 2), WhiteCode);
    EXPECT_EQ(Px(280 + 5 + 13, 280 + 6 + 2), DarkColour);
    EXPECT_TRUE(InteriorIs(1, 1, Knight, WhiteCode));
}

TEST_F(PiecesDisplayTest, DrawsNothingWhileAPieceIsInHandOrForNoKind) {
    FreshBoard(0);
    const Screen::Picture before = screen.picture();
    state.SelectionState = 1;
    DrawPiece(state, screen, 4, 4, WhiteCode, Queen);
    DrawPiece(state, screen, 4, 4, WhiteCode, Blank);
    // The selection is cleared first, so that from here on the kind alone is the reason for
    // drawing nothing.
    state.SelectionState = 0;
    for (int kind : {0, 8, -1, 100})
        DrawPiece(state, screen, 5, 5, WhiteCode, kind);
    EXPECT_TRUE(screen.picture() == before);
}

TEST_F(PiecesDisplayTest, BlankInTheSquareColourRestoresTheSquare) {
    FreshBoard(0);
    DrawPiece(state, screen, 3, 6, BlackCode, King);
    // SquareColourAt leaves its result in state.SquareColour, so it has to run before the Blank is
    // drawn with that value.
    SquareColourAt(state, 3, 6);
    DrawPiece(state, screen, 3, 6, state.SquareColour, Blank);
    EXPECT_TRUE(InteriorIs(3, 6, 0, 0));
}

TEST_F(PiecesDisplayTest, DrawAllPiecesDrawsTheBoardWhateverTheSelection) {
    for (int flip : {0, 9}) {
        FreshBoard(flip);
        // A drawing loop that stops short of instance 10 would miss this Rook and leave (5, 5)
        // empty.
        Place(WhiteCode, Rook, 10, 5, 5);  // a promoted piece, last instance
        state.SelectionState = 1;
        DrawAllPieces(state, screen);
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
                // The expected content is worked out from the tables: a square that no living
                // piece claims keeps 0 and 0, which InteriorIs takes as empty.
                int kind = 0;
                int colour = 0;
                for (int side : {BlackCode, WhiteCode}) {
                    for (int k = 1; k <= 6; ++k) {
                        for (int i = 1; i <= InstanceCount; ++i) {
                            const auto& e = Entry(side, k, i);
                            if (e[Alive] == AliveValue && e[Row] == row && e[Column] == col) {
                                kind = k;
                                colour = side;
                            }
                        }
                    }
                }
                EXPECT_TRUE(InteriorIs(row, col, kind, colour)) << "flip " << flip;
            }
        }
    }
}

// Once ClearPieces has taken the pieces off the board, DrawAllPieces must not change a single
// pixel.
TEST_F(PiecesDisplayTest, DrawAllPiecesSkipsParkedPieces) {
    FreshBoard(0);
    ClearPieces();
    const Screen::Picture before = screen.picture();
    DrawAllPieces(state, screen);
    EXPECT_TRUE(screen.picture() == before);
}

// Here the turn comes from the F1 key instead of a field set by hand. Square (8, 4) moves to the
// place of (1, 5), so x is 4 * 40 = 160 and y is 0.
TEST_F(PiecesDisplayTest, TurnedBoardShowsTheSamePicturesUpright) {
    ASSERT_EQ(Play("F1"), Phase::Main);
    ASSERT_EQ(state.FlipOffset, 9);
    EXPECT_EQ(Corner(8, 4), (Point{160, 0}));
    EXPECT_TRUE(InteriorIs(8, 4, King, WhiteCode));
    EXPECT_TRUE(InteriorIs(1, 1, Rook, BlackCode));
    EXPECT_TRUE(InteriorIs(1, 7, Knight, BlackCode));
    EXPECT_TRUE(InteriorIs(7, 2, Pawn, WhiteCode));
    EXPECT_TRUE(InteriorIs(5, 5, 0, 0));
    // The cursor square (4, 4) sits where (5, 5) sat.
    EXPECT_TRUE(OutlineIs(4, 4, CursorColour));
    EXPECT_EQ(Corner(4, 4), (Point{160, 160}));
}

}  // namespace
}  // namespace chess::test
