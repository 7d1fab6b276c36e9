// Square outlines, the cursor box and the target circles.
#include "platform/keys.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Checks the lines and circles drawn over the board by comparing pictures taken before and after a
// drawing call, or by testing the pixels of one square. The early tests fill the target slots and
// flags by hand and call the drawing functions directly; the later ones play keys, so that
// hovering, picking up and turning the board decide what is shown. ShowMoves and SelectionState
// steer the circles: they are drawn while the first is 1 and the second 0, and a pick-up alone
// leaves those already on the screen in place. GridIsBlackExceptCursor finds remains of old cursor
// boxes; the current box needs a separate OutlineIs.
class MarkersTest : public GameTest {
protected:
    // Pixels that differ between two pictures.
    static std::vector<Point> Changed(const Screen::Picture& a, const Screen::Picture& b) {
        std::vector<Point> points;
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                // Pictures are flat and stored row by row, so pixel (3, 2) is at 2 * kWidth + 3.
                // The points come out in the same order, top row first.
                const std::size_t i = static_cast<std::size_t>(y * Screen::kWidth + x);
                if (a[i] != b[i]) points.push_back({x, y});
            }
        }
        return points;
    }
    // Every grid line of the board is in colour 0 except the cursor box.
    ::testing::AssertionResult GridIsBlackExceptCursor() const {
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
                // The cursor square is skipped, but its neighbours share border lines with it, so
                // those pixels are filtered again below. With the cursor on (4, 4) its corner is
                // (120, 120), and the left edge of (4, 5) at x 160 is also the right edge of the
                // box.
                if (row == state.CursorRow && col == state.CursorCol) continue;
                for (const Point& p : OutlinePoints(row, col)) {
                    const Point cursor = Corner(state.CursorRow, state.CursorCol);
                    // Both ends count as part of the box, which runs from cursor.x to cursor.x +
                    // 40. With < at the far ends, the bottom right corner pixel would be taken for
                    // grid.
                    const bool on_vertical = (p.x == cursor.x || p.x == cursor.x + SquareSize) &&
                                             p.y >= cursor.y && p.y <= cursor.y + SquareSize;
                    const bool on_horizontal = (p.y == cursor.y || p.y == cursor.y + SquareSize) &&
                                               p.x >= cursor.x && p.x <= cursor.x + SquareSize;
                    const bool on_cursor = on_vertical || on_horizontal;
                    if (!on_cursor && Px(p.x, p.y) != OutlineColour) {
                        return ::testing::AssertionFailure()
                               << "grid pixel " << p.x << "," << p.y << " is " << Px(p.x, p.y);
                    }
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(MarkersTest, OutlineIsFortyOnePixelsSquare) {
    // Offset 0 is the unturned board and 9 the turned one, where row r is drawn in the place of
    // row 9 - r, and columns likewise.
    for (int flip : {0, 9}) {
        Start();
        state.FlipOffset = flip;
        DrawBoardAndPanel(state, screen);
        const Screen::Picture before = screen.picture();
        DrawSquareOutline(state, screen, 2, 3, 13);
        EXPECT_TRUE(OutlineIs(2, 3, 13));
        // An outline 41 pixels on a side has 4 * 41 - 4 = 160 pixels, since the corners belong to
        // two sides. The count also needs colour 13 to be absent from those pixels beforehand.
        EXPECT_EQ(Changed(before, screen.picture()).size(), 160u);
    }
}

TEST_F(MarkersTest, MarkerIsACircleOfRadius19AroundTheCentreOnlyWhileShown) {
    Start();
    const Screen::Picture before = screen.picture();
    // With ShowMoves at 0 the call must leave the picture alone, although it is given a square and
    // a colour.
    state.ShowMoves = 0;
    DrawTargetMarker(state, screen, 5, 2, MarkerColour);
    EXPECT_TRUE(screen.picture() == before);
    state.ShowMoves = 1;
    for (int flip : {0, 9}) {
        state.FlipOffset = flip;
        DrawBoardAndPanel(state, screen);
        const Screen::Picture board = screen.picture();
        DrawTargetMarker(state, screen, 5, 2, MarkerColour);
        EXPECT_TRUE(CircleIs(5, 2, MarkerColour));
        const std::vector<Point> changed = Changed(board, screen.picture());
        // CircleIs covers the pixels that should be coloured; the equal count shows that no others
        // changed with them.
        EXPECT_EQ(changed.size(), CirclePixels(5, 2).size());
        const Point c = Corner(5, 2);
        for (const Point& p : changed) {
            const int dx = p.x - (c.x + 20);
            const int dy = p.y - (c.y + 20);
            // The centre is 20 pixels in from the corner. The squared distance may be off by 39,
            // so it lies between 322 and 400; 18 squared is 324 and 20 squared is 400, which
            // allows about one pixel either side of the radius.
            EXPECT_NEAR(dx * dx + dy * dy, 19 * 19, 2 * 19 + 1) << p.x << "," << p.y;
        }
    }
}

// Slots 3 and 64 hold squares on the board, while slot 7 has row 9 and slot 8 has column 0. The
// cleared slots between them show that drawing does not stop at the first empty one.
TEST_F(MarkersTest, CycleDrawsGridCursorAndOnlyBoardSlots) {
    StartAndWait();
    state.ShowMoves = 1;
    ClearTargets(state);
    state.TargetRows[3] = 6;
    state.TargetCols[3] = 6;
    state.TargetRows[7] = 9;  // off the board: never drawn
    state.TargetCols[7] = 3;
    state.TargetRows[8] = 3;
    state.TargetCols[8] = 0;
    state.TargetRows[64] = 2;
    state.TargetCols[64] = 8;
    DrawBoardAndPanel(state, screen);
    const Screen::Picture board = screen.picture();
    DrawCursorAndMarkers(state, screen);
    EXPECT_TRUE(GridIsBlackExceptCursor());
    EXPECT_TRUE(OutlineIs(4, 4, CursorColour));
    EXPECT_TRUE(CircleIs(6, 6, MarkerColour));
    EXPECT_TRUE(CircleIs(2, 8, MarkerColour));
    // Nothing else but the grid and these two circles changed.
    for (const Point& p : Changed(board, screen.picture())) {
        // Grid lines run through the multiples of SquareSize, so this also leaves out the cursor
        // box, which has been checked above.
        const bool grid = p.x % SquareSize == 0 || p.y % SquareSize == 0;
        if (!grid) {
            EXPECT_EQ(Px(p.x, p.y), MarkerColour) << p.x << "," << p.y;
        }
    }
    // With a piece in hand: no markers, the box in the held colour.
    DrawBoardAndPanel(state, screen);
    // The redraw above took the circles off, so an empty (6, 6) afterwards means that none was
    // drawn anew. The targets are still in their slots; the selection alone holds them back.
    state.SelectionState = 1;
    DrawCursorAndMarkers(state, screen);
    EXPECT_TRUE(OutlineIs(4, 4, HeldCursorColour));
    EXPECT_TRUE(InteriorIs(6, 6, 0, 0));
}

TEST_F(MarkersTest, EraseMarkersPaintsCirclesInTheSquareColour) {
    StartAndWait();
    state.ShowMoves = 1;
    ClearTargets(state);
    state.TargetRows[1] = 5;
    state.TargetCols[1] = 5;
    state.TargetRows[2] = 4;
    state.TargetCols[2] = 5;
    DrawCursorAndMarkers(state, screen);
    ASSERT_TRUE(CircleIs(5, 5, MarkerColour));
    state.SelectionState = 1;  // erasing does not look at the selection
    EraseMarkers(state, screen);
    EXPECT_TRUE(InteriorIs(5, 5, 0, 0));
    EXPECT_TRUE(InteriorIs(4, 5, 0, 0));
    // Hidden markers are neither drawn nor erased.
    state.SelectionState = 0;
    DrawCursorAndMarkers(state, screen);
    // EraseMarkers reads ShowMoves itself, so code that hides the markers has to erase them while
    // the flag is still 1. Once it is cleared, the circles stay on the screen.
    state.ShowMoves = 0;
    EraseMarkers(state, screen);
    EXPECT_TRUE(CircleIs(5, 5, MarkerColour));
}

// From the start square (4, 4) the keys lead through (7, 4), whose circles must be erased when the
// cursor goes on to (7, 5).
TEST_F(MarkersTest, MarkersFollowTheCursorWhileShown) {
    // F2, then the pawn (7, 5): circles on (6, 5) and (5, 5).
    ASSERT_EQ(Play("F2 Down Down Down Right"), Phase::Main);
    EXPECT_EQ(state.ShowMoves, 1);
    EXPECT_TRUE(CircleIs(6, 5, MarkerColour));
    EXPECT_TRUE(CircleIs(5, 5, MarkerColour));
    EXPECT_TRUE(InteriorIs(6, 4, 0, 0));  // the markers of pawn (7, 4) are gone
    EXPECT_TRUE(InteriorIs(5, 4, 0, 0));
    EXPECT_TRUE(OutlineIs(7, 5, CursorColour));
    EXPECT_TRUE(GridIsBlackExceptCursor());  // the old box on (7, 4) is gone
    // Onto an empty square: every circle goes.
    ASSERT_EQ(Keys("Up Up Up Up"), Phase::Main);
    // Four steps up from (7, 5) end on (3, 5). Rows 3 to 6 hold no piece, so their interiors must
    // be plain again.
    for (int row = 3; row <= 6; ++row) {
        for (int col = 1; col <= 8; ++col)
            EXPECT_TRUE(InteriorIs(row, col, 0, 0));
    }
}

TEST_F(MarkersTest, HidingMarkersErasesThemAtOnce) {
    ASSERT_EQ(Play("F2 Down Down Down"), Phase::Main);
    ASSERT_TRUE(CircleIs(6, 4, MarkerColour));
    // The key goes to HandleKey directly, with no cycle after it, so the circles must be gone by
    // the time the handler returns.
    state.LastKey = ExtendedKey(kF2Code);
    HandleKey(game);
    EXPECT_EQ(state.ShowMoves, 0);
    EXPECT_TRUE(InteriorIs(6, 4, 0, 0));
    EXPECT_TRUE(InteriorIs(5, 4, 0, 0));
}

// Cursor steps with a piece in hand leave the hover data alone: the cursor reaches (7, 6), but
// slot 1 and HoverInstance still describe the pawn of column 4.
TEST_F(MarkersTest, MarkersOfAPieceInHandStayUntilThePickUpEnds) {
    ASSERT_EQ(Play("F2 Down Down Down Space Right Right"), Phase::Main);
    EXPECT_TRUE(OutlineIs(7, 6, HeldCursorColour));
    EXPECT_TRUE(CircleIs(6, 4, MarkerColour));
    EXPECT_TRUE(CircleIs(5, 4, MarkerColour));
    EXPECT_EQ(Slot(1), (Square{6, 4}));
    EXPECT_EQ(state.HoverInstance, 4);
    // Esc drops the piece; the next cycle erases the old circles and shows
    // those of the pawn now under the cursor.
    ASSERT_EQ(Keys("Esc"), Phase::Main);
    EXPECT_TRUE(InteriorIs(6, 4, 0, 0));
    EXPECT_TRUE(CircleIs(6, 6, MarkerColour));
    EXPECT_TRUE(OutlineIs(7, 6, CursorColour));
}

// F2 sets the flag at once, but the circles wait until the hand is empty. The cursor has not left
// (7, 4), so the second Space ends the pick-up there and the same pawn's targets appear.
TEST_F(MarkersTest, ShowingMarkersWithAPieceInHandWaitsForThePutDown) {
    ASSERT_EQ(Play("Down Down Down Space F2"), Phase::Main);
    EXPECT_EQ(state.ShowMoves, 1);
    EXPECT_TRUE(InteriorIs(6, 4, 0, 0));
    ASSERT_EQ(Keys("Space"), Phase::Main);  // cancel on the from-square
    EXPECT_TRUE(CircleIs(6, 4, MarkerColour));
    EXPECT_TRUE(CircleIs(5, 4, MarkerColour));
}

// Erasing a circle on a square that holds a King, Queen or Rook must not eat
// the corners of its picture.
TEST_F(MarkersTest, ErasingMarkersKeepsPiecesOnTargetSquaresWhole) {
    Start();
    ClearPieces();
    Place(WhiteCode, Queen, 1, 5, 5);
    Place(BlackCode, Rook, 1, 2, 5);
    Place(BlackCode, King, 1, 5, 2);
    Place(BlackCode, Queen, 1, 8, 8);
    Place(WhiteCode, King, 1, 8, 4);
    // From (5, 5) the Queen reaches the Rook up the column, the King along the row and the other
    // Queen on the diagonal, so three targets hold pieces.
    Ready(WhiteCode, {5, 5});
    state.ShowMoves = 1;
    // No key is played here; the pending cycle runs and draws the circles.
    ASSERT_EQ(Keys(""), Phase::Main);
    // The circles cross the pictures' corners.
    bool rook_hit = false;
    const Point rook = Corner(2, 5);
    // The window is the picture's area. Its corner at offset (33, 34) is 13 and 14 pixels from the
    // centre, and 13 * 13 + 14 * 14 = 365 is close to 19 * 19 = 361. Without a hit here the checks
    // after the erase would prove nothing.
    for (int y = rook.y + 7; y <= rook.y + 34; ++y) {
        for (int x = rook.x + 6; x <= rook.x + 33; ++x)
            rook_hit |= Px(x, y) == MarkerColour;
    }
    ASSERT_TRUE(rook_hit);
    ASSERT_EQ(Keys("Left Left"), Phase::Main);  // onto the empty (5, 3)
    EXPECT_TRUE(InteriorIs(2, 5, Rook, BlackCode));
    EXPECT_TRUE(InteriorIs(5, 2, King, BlackCode));
    EXPECT_TRUE(InteriorIs(8, 8, Queen, BlackCode));
    EXPECT_TRUE(InteriorIs(5, 5, Queen, WhiteCode));
}

// F2 erases while SelectionState is still 1, a state in which DrawPiece draws nothing, so the
// Queen and King must be kept whole without relying on it. The empty target (3, 5) must become
// plain.
TEST_F(MarkersTest, HidingMarkersWithAPieceInHandKeepsTargetPiecesWhole) {
    Start();
    ClearPieces();
    Place(WhiteCode, Rook, 1, 5, 5);
    Place(BlackCode, Queen, 1, 2, 5);
    Place(BlackCode, King, 1, 5, 8);
    Ready(WhiteCode, {5, 5});
    state.ShowMoves = 1;
    ASSERT_EQ(Keys("Space Up F2"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 1);
    EXPECT_EQ(state.ShowMoves, 0);
    EXPECT_TRUE(InteriorIs(2, 5, Queen, BlackCode));
    EXPECT_TRUE(InteriorIs(5, 8, King, BlackCode));
    EXPECT_TRUE(InteriorIs(3, 5, 0, 0));
}

// With the offset at 9, (6, 4) is drawn where (3, 5) was: x is (5 - 1) * 40 = 160 and y is (3 - 1)
// * 40 = 80. The rows and columns in the state do not change.
TEST_F(MarkersTest, TurnedBoardShowsMarkersAtTheTurnedSquares) {
    ASSERT_EQ(Play("F2 Down Down Down F1"), Phase::Main);
    EXPECT_EQ(Corner(6, 4), (Point{160, 80}));
    EXPECT_TRUE(CircleIs(6, 4, MarkerColour));
    EXPECT_TRUE(CircleIs(5, 4, MarkerColour));
    EXPECT_TRUE(OutlineIs(7, 4, CursorColour));
    EXPECT_TRUE(GridIsBlackExceptCursor());
    // With a piece in hand the turned board shows no markers.
    ASSERT_EQ(Keys("Space F1"), Phase::Main);
    // The second F1 turns the board back. The pawn in hand is still drawn on its from-square,
    // while the circles are dropped.
    EXPECT_EQ(state.FlipOffset, 0);
    EXPECT_TRUE(InteriorIs(6, 4, 0, 0));
    EXPECT_TRUE(InteriorIs(7, 4, Pawn, WhiteCode));
    EXPECT_TRUE(OutlineIs(7, 4, HeldCursorColour));
}

}  // namespace
}  // namespace chess::test
