// The board fill, the square placement and colours, and the panel.
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

struct CornerCase {
    int flip_offset;
    Square square;
    Point corner;
};

// Lets a failed case print its square and flip offset in words.
std::ostream& operator<<(std::ostream& out, const CornerCase& c) {
    return out << c.square << " with flip " << c.flip_offset;
}

class SquareCornerTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(SquareCornerTest, PlacesTheSquare) {
    const CornerCase& c = GetParam();
    EXPECT_EQ(SquareCorner(c.flip_offset, c.square.row, c.square.col), c.corner);
}

// At offset 0 the corner is 40 pixels per column and row: (4, 5) gives x = 4 * 40 = 160, y = 3 *
// 40 = 120. At offset 9, row and column count from the other end: (4, 5) lies where (5, 4) would,
// at (120, 160).
INSTANTIATE_TEST_SUITE_P(
    BothTurns, SquareCornerTest,
    ::testing::Values(CornerCase{0, {1, 1}, {0, 0}}, CornerCase{0, {1, 8}, {280, 0}},
                      CornerCase{0, {8, 1}, {0, 280}}, CornerCase{0, {4, 5}, {160, 120}},
                      CornerCase{9, {1, 1}, {280, 280}}, CornerCase{9, {8, 8}, {0, 0}},
                      CornerCase{9, {1, 8}, {0, 280}}, CornerCase{9, {4, 5}, {120, 160}}));

TEST(SquareColourAtTest, LightWhenRowPlusColumnIsOdd) {
    GameState state;
    struct Case {
        int row, col, colour;
    };
    for (const Case& c :
         {Case{1, 2, LightColour}, Case{8, 1, LightColour}, Case{1, 1, DarkColour},
          Case{8, 8, DarkColour}, Case{4, 5, LightColour}, Case{3, 5, DarkColour}}) {
        // The colour comes back through state.SquareColour, not as a return value.
        SquareColourAt(state, c.row, c.col);
        EXPECT_EQ(state.SquareColour, c.colour) << c.row << "," << c.col;
    }
    // Turning must not change a square's colour: (9 - row) + (9 - col) is 18 - (row + col), which
    // is odd exactly when row + col is.
    for (int flip : {0, 9}) {
        state.FlipOffset = flip;
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
                SquareColourAt(state, row, col);
                EXPECT_EQ(state.SquareColour, ExpectedSquareColour(row, col));
            }
        }
    }
}

class BoardDisplayTest : public GameTest {
protected:
    void DrawFresh(int flip_offset) {
        screen.SetScreenMode(ScreenMode::GraphicsMode);
        state.FlipOffset = flip_offset;
        // A start value that differs from the 1 checked after drawing, so that 1 must come from
        // the drawing itself.
        state.SquareColour = 33;
        DrawBoardAndPanel(state, screen);
    }
    // Colour of the board fill at a pixel of x, y 0..320.
    static int FillColour(int x, int y) {
        // The fill is one pixel larger than eight squares. At y = 320 the row is held at 8, while
        // at x = 320 the column goes on to 9: (320, 0) gives 1 + 9 = 10, dark, and (320, 40) gives
        // 2 + 9 = 11, light. The flip offset plays no part, as this goes by place on the screen.
        const int screen_row = std::min(y / SquareSize, 7) + 1;
        const int screen_col = x / SquareSize + 1;  // 9 at x = 320
        return (screen_row + screen_col) % 2 == 1 ? LightColour : DarkColour;
    }
};

TEST_F(BoardDisplayTest, BoardFillIsTheSameTurnedOrNot) {
    for (int flip : {0, 9}) {
        DrawFresh(flip);
        EXPECT_EQ(state.SquareColour, 1);
        // Both bounds are inclusive, so 321 by 321 pixels are compared, the extra edge among them.
        for (int y = 0; y <= BoardPixels; ++y) {
            for (int x = 0; x <= BoardPixels; ++x) {
                ASSERT_EQ(Px(x, y), FillColour(x, y)) << "flip " << flip << " at " << x << "," << y;
            }
        }
        // Nothing beyond the board's fill, left of the panel or under it.
        for (int y = 0; y < Screen::kHeight; ++y) {
            // 352 is where text column 45 starts, 44 cells of 8 pixels in; the panel's text begins
            // there.
            for (int x = BoardPixels + 1; x < 352; ++x)
                ASSERT_EQ(Px(x, y), 0) << x << "," << y;
        }
        // Samples only the leftmost pixel column below the fill.
        for (int y = BoardPixels + 1; y < Screen::kHeight; ++y)
            ASSERT_EQ(Px(0, y), 0);
    }
    EXPECT_EQ(Px(0, 0), DarkColour);
    EXPECT_EQ(Px(40, 0), LightColour);
    // x = 320 takes the colour a ninth square would have.
    EXPECT_EQ(Px(BoardPixels, 0), DarkColour);
    EXPECT_EQ(Px(BoardPixels, 40), LightColour);
}

TEST_F(BoardDisplayTest, SquareOneOneIsDarkAtTopLeftAndBottomRightWhenTurned) {
    StartAndWait();
    EXPECT_EQ(Corner(1, 1), (Point{0, 0}));
    EXPECT_EQ(Px(3, 3), DarkColour);
    ASSERT_EQ(Keys("F1"), Phase::Main);
    EXPECT_EQ(Corner(1, 1), (Point{280, 280}));
    // The same spot inside the square as before the turn: 3 pixels in from its new corner at 280.
    EXPECT_EQ(Px(283, 283), DarkColour);
    EXPECT_TRUE(InteriorIs(1, 1, Rook, BlackCode));
}

TEST_F(BoardDisplayTest, PanelTexts) {
    const std::array<std::string_view, 5> fixed{
        "Chess Program", "Version:      2.3.4", "Programmed By:Zorvan Ket-Pallu",
        "F1:           to turn table.", "F2:           Show available moves."};
    // Row 7 is left out, so the entries at index 6 and 7 sit on rows 8 and 9.
    const std::array<int, 8> rows{1, 2, 3, 4, 5, 6, 8, 9};
    for (std::size_t i = 0; i < kPanelLines.size(); ++i) {
        EXPECT_EQ(kPanelLines[i].row, rows[i]);
    }
    EXPECT_EQ(kPanelLines[0].text, fixed[0]);
    EXPECT_EQ(kPanelLines[1].text, fixed[1]);
    EXPECT_EQ(kPanelLines[2].text, fixed[2]);
    EXPECT_EQ(kPanelLines[6].text, fixed[3]);
    EXPECT_EQ(kPanelLines[7].text, fixed[4]);
    const std::array<std::string_view, 3> labels{
        "Mobile:       ", "Email:        ", "Other Email:  "};
    // For entries 3 to 5 only the label and the length are fixed, not the value after it. The
    // limit of 14 + 22 = 36 characters, from column 45, ends at column 80, the last one on a
    // 640-pixel line.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string_view text = kPanelLines[i + 3].text;
        EXPECT_EQ(text.substr(0, 14), labels[i]);
        EXPECT_GT(text.size(), 14u);
        EXPECT_LE(text.size(), 14u + 22u) << text;
    }
}

TEST_F(BoardDisplayTest, PanelIsPrintedFromColumn45) {
    DrawFresh(0);
    // A second screen that gets only the panel's text, so any other pixel drawn in that area shows
    // up as a difference.
    Screen reference;
    reference.SetScreenMode(ScreenMode::GraphicsMode);
    for (const PanelLine& line : kPanelLines) {
        reference.SetTextCursor(line.row, 45);
        reference.PrintLine(line.text);
    }
    // Text rows 1..10 right of the board: exactly the panel's text.
    for (int y = 0; y < 10 * Screen::kCellHeight; ++y) {
        for (int x = 352; x < Screen::kWidth; ++x) {
            ASSERT_EQ(Px(x, y), reference.PixelAt(x, y)) << x << "," << y;
        }
    }
    // Text row 7 is blank; the glyphs are in colour 15.
    int lit = 0;
    for (int y = 0; y < 9 * Screen::kCellHeight; ++y) {
        for (int x = 352; x < Screen::kWidth; ++x) {
            const int colour = Px(x, y);
            EXPECT_TRUE(colour == 0 || colour == 15);
            // Rows count from 1, so row 7 starts six cell heights down.
            if (y >= 6 * Screen::kCellHeight && y < 7 * Screen::kCellHeight) {
                EXPECT_EQ(colour, 0);
            }
            if (colour == 15) ++lit;
        }
    }
    // Guards the comparison above, which two blank screens would also pass.
    EXPECT_GT(lit, 0) << "the panel text shows no pixels";
    // The first glyph, 'C' of "Chess Program", lights pixels in cell (1, 45).
    int lit_c = 0;
    for (int y = 0; y < Screen::kCellHeight; ++y) {
        for (int x = 352; x < 360; ++x)
            lit_c += Px(x, y) == 15 ? 1 : 0;
    }
    EXPECT_GT(lit_c, 0);
    // The last panel line is on row 9, and printing it leaves the cursor at the start of the next
    // row.
    EXPECT_EQ(screen.text_row(), 10);
    EXPECT_EQ(screen.text_col(), 1);
}

TEST_F(BoardDisplayTest, RedrawWipesPiecesOutlinesAndMarkers) {
    StartAndWait();
    ASSERT_EQ(Keys("F2 Down Down Down"), Phase::Main);  // markers of pawn (7, 4)
    // Draws over the played position without setting the screen mode again, so the fill itself has
    // to cover the pieces, the outlines and the markers. The loop then expects bare squares up to
    // and including the edge at 320.
    DrawBoardAndPanel(state, screen);
    for (int y = 0; y <= BoardPixels; ++y) {
        for (int x = 0; x <= BoardPixels; ++x)
            ASSERT_EQ(Px(x, y), FillColour(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace chess::test
