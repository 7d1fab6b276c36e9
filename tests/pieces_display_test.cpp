// The piece pictures and where they land on the screen.
#include <string_view>

#include "tests/game_fixture.h"

namespace chess::test {
namespace {

using Art = std::array<std::string_view, kSpriteSize>;

// The seven pictures as they are meant to look; 'X' is a set cell.
// clang-format off
constexpr std::array<Art, 7> kExpectedArt{{
    // kind 1 Pawn
    {{
        "............................",
        "............................",
        "...........XXXXXX...........",
        "..........XXXXXXXX..........",
        ".........XXXXXXXXXX.........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "......XXXXXXXXXXXXXXXX......",
        "......XXXXXXXXXXXXXXXX......",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
    }},
    // kind 2 King
    {{
        "............................",
        ".....XXX............XXX.....",
        "....XXXXX...XXX....XXXXX....",
        "...XXXXXXXXXXXXXXXXXXXXXX...",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "...XXXXXXXXXXXXXXXXXXXXXX...",
        "....XXXXXXXXXXXXXXXXXXXX....",
        ".....XXXXXXXXXXXXXXXXXX.....",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    }},
    // kind 3 Queen
    {{
        "X.......XXXXXXXXXXXX.......X",
        "XX.....XXXXXXXXXXXXXX.....XX",
        "XXX...XXXXXXXXXXXXXXXX...XXX",
        ".XXX.XXXXXXXXXXXXXXXXXX.XXX.",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "...XXXXXXXXXXXXXXXXXXXXXX...",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "..........XXXXXXXX..........",
        "XXXXXXXX..XXXXXXXX..XXXXXXXX",
        ".XXXXXXXX.XXXXXXXX.XXXXXXXX.",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "...XXXXXXXXXXXXXXXXXXXXXX...",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "X.......XXXXXXXXXXXX.......X",
        "XX......XXXXXXXXXXXX......XX",
        "XXX.....XXXXXXXXXXXX.....XXX",
        "XXXX....XXXXXXXXXXXX....XXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    }},
    // kind 4 Knight
    {{
        "............................",
        ".............X.X.X..........",
        "...........XXXXXXXXX........",
        "...XX.....XXXXXXXXXXX.......",
        "...XXX...XXXXXXXXXXXXX......",
        "....XXX.XXX..XXXXXXXXX......",
        ".....XXXXXXXXXXXXXXXXX......",
        "......XXXXXXXXXXXXXXXX......",
        "......XXXXXXXXXXXXXXXX......",
        "......XXXXXXXXX..XXXXX......",
        ".....XXXXXXXXX...XXXXX......",
        "....XXXXXXXXX....XXXXX......",
        "...XX.XXXXXX....XXXXXX......",
        "...XXXXXXXX....XXXXXXX......",
        "...XXXXXXX....XXXXXXXX......",
        "...XXXXXX....XXXXXXXXX......",
        "....XXXX.....XXXXXXXXX......",
        ".............XXXXXXXXX......",
        ".............XXXXXXXXX......",
        ".............XXXXXXXXX......",
        ".......XXXXXXXXXXXXXXXXX....",
        ".......XXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
    }},
    // kind 5 Bishop
    {{
        ".............XX.............",
        "............XXXX............",
        "...........XXXXXX...........",
        "..........XXXXXXXX..........",
        ".........XXXXXXXXXX.........",
        "........XXXXXXXXXXXX........",
        ".......XXXXXXXXXXXXXX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX..XXXXXX..XX.......",
        ".......XX.XXXXXXXX.XX.......",
        ".......XX.XXXXXXXX.XX.......",
        ".......XX.XXXXXXXX.XX.......",
        ".......XX.XXXXXXXX.XX.......",
        ".......XX.XXXXXXXX.XX.......",
        ".......XXXXXXXXXXXXXX.......",
        "......XXXXXXXXXXXXXXXX......",
        ".....XXXXXXXXXXXXXXXXXX.....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "....XXXXXXXXXXXXXXXXXXXX....",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
        "..XXXXXXXXXXXXXXXXXXXXXXXX..",
    }},
    // kind 6 Rook
    {{
        "XXXX....XXXX....XXXX....XXXX",
        "XXXX....XXXX....XXXX....XXXX",
        "XXXX....XXXX....XXXX....XXXX",
        "XXXX....XXXX....XXXX....XXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "........XXXXXXXXXXXX........",
        "XXXX....XXXXXXXXXXXX....XXXX",
        "XXXX....XXXXXXXXXXXX....XXXX",
        "XXXX....XXXXXXXXXXXX....XXXX",
        "XXXX....XXXXXXXXXXXX....XXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    }},
    // kind 7 Blank
    {{
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    }},
}};
// clang-format on

TEST(SpriteTableTest, PicturesAreTheBuiltInArt) {
    for (std::size_t k = 0; k < 7; ++k) {
        for (std::size_t i = 0; i < kSpriteSize; ++i) {
            std::string row;
            for (std::size_t j = 0; j < kSpriteSize; ++j) {
                row += SpriteTable[k][i][j] == 1 ? 'X' : (SpriteTable[k][i][j] == 0 ? '.' : '?');
            }
            EXPECT_EQ(row, kExpectedArt[k][i]) << "kind " << k + 1 << " row " << i + 1;
        }
    }
}

class PiecesDisplayTest : public GameTest {
protected:
    // A fresh board, turned or not, with no piece on it.
    void FreshBoard(int flip_offset) {
        Start();
        state.FlipOffset = flip_offset;
        DrawBoardAndPanel(state, screen);
    }
};

struct DrawCase {
    int kind;
    int colour;
    int flip_offset;
    Square square;
};

std::ostream& operator<<(std::ostream& out, const DrawCase& c) {
    return out << "kind " << c.kind << " colour " << c.colour << " flip " << c.flip_offset << " on "
               << c.square;
}

class DrawPieceTest : public PiecesDisplayTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawPieceTest, PictureIsPlacedPixelExactAndUpright) {
    const DrawCase& c = GetParam();
    FreshBoard(c.flip_offset);
    DrawPiece(state, screen, c.square.row, c.square.col, c.colour, c.kind);
    // The picture covers x0+6..x0+33, y0+7..y0+34 and nothing else of the
    // square changes.
    EXPECT_TRUE(InteriorIs(c.square.row, c.square.col, c.kind, c.colour));
}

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
    state.SelectionState = 0;
    for (int kind : {0, 8, -1, 100})
        DrawPiece(state, screen, 5, 5, WhiteCode, kind);
    EXPECT_TRUE(screen.picture() == before);
}

TEST_F(PiecesDisplayTest, BlankInTheSquareColourRestoresTheSquare) {
    FreshBoard(0);
    DrawPiece(state, screen, 3, 6, BlackCode, King);
    SquareColourAt(state, 3, 6);
    DrawPiece(state, screen, 3, 6, state.SquareColour, Blank);
    EXPECT_TRUE(InteriorIs(3, 6, 0, 0));
}

TEST_F(PiecesDisplayTest, DrawAllPiecesDrawsTheBoardWhateverTheSelection) {
    for (int flip : {0, 9}) {
        FreshBoard(flip);
        Place(WhiteCode, Rook, 10, 5, 5);  // a promoted piece, last instance
        state.SelectionState = 1;
        DrawAllPieces(state, screen);
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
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

TEST_F(PiecesDisplayTest, DrawAllPiecesSkipsParkedPieces) {
    FreshBoard(0);
    ClearPieces();
    const Screen::Picture before = screen.picture();
    DrawAllPieces(state, screen);
    EXPECT_TRUE(screen.picture() == before);
}

TEST_F(PiecesDisplayTest, TurnedBoardShowsTheSamePicturesUpright) {
    ASSERT_EQ(Play("F1"), RunEnd::KeysExhausted);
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
