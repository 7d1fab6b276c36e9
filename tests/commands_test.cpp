// The keyboard commands: cursor, board turn, markers, pick-up and put-down,
// and the exit question.
#include "platform/keys.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Drives the game by keys and checks what each command does to the cursor, the selection, the turn
// of the board, the piece tables and the picture. Play opens a game and runs its keys, Keys goes
// on with that game, and Handle passes a single token straight to the command code, so its effect
// is seen before another cycle draws. Whether a cycle ran is told by a spoilt grid pixel, which a
// cycle repaints. The exit question is recognised by its pixels and by the game's phase.
class CommandsTest : public GameTest {
protected:
    // Spoils one grid pixel; the next cycle's outlines repaint it.
    void SpoilGrid() { screen.SetPixel(120, 200, 13); }
    // Still true means that no cycle has redrawn the outlines since SpoilGrid.
    bool GridSpoilt() const { return Px(120, 200) == 13; }

    void Handle(std::string_view token) { HandleNow(token); }

    // Whether text row 15 from column 45 shows text (any lit glyph pixel).
    bool QuestionShown() const {
        // Text rows count from 1, so row 15 covers the pixel rows from 14 cell heights up to, but
        // not including, 15.
        for (int y = 14 * Screen::kCellHeight; y < 15 * Screen::kCellHeight; ++y) {
            // Column 45 starts at 44 cell widths, and the question's 33 characters end at 44 + 33
            // = 77.
            for (int x = 44 * Screen::kCellWidth; x < 77 * Screen::kCellWidth; ++x) {
                if (Px(x, y) == 15) return true;
            }
        }
        return false;
    }
};

// One key press from a given square. The flip offset is 0 for the normal board and 9 for the
// turned one; equal squares mean the key is stopped by an edge.
struct ArrowCase {
    int flip_offset;
    std::string token;
    Square from;
    Square to;
};

std::ostream& operator<<(std::ostream& out, const ArrowCase& c) {
    return out << c.token << " at " << c.from << " with flip " << c.flip_offset;
}

class ArrowTest : public CommandsTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, MovesTheCursorOnTheScreensWayAndKeepsTheKey) {
    const ArrowCase& c = GetParam();
    Start();
    // Turned by a direct call, so the arrow is the only key the case handles.
    if (c.flip_offset == 9) FlipBoard(game);
    ASSERT_EQ(state.FlipOffset, c.flip_offset);
    // Written straight into the state, so a case can start at an edge without playing the way
    // there.
    state.CursorRow = c.from.row;
    state.CursorCol = c.from.col;
    Handle(c.token);
    EXPECT_EQ((Square{state.CursorRow, state.CursorCol}), c.to);
    EXPECT_EQ(state.LastKey, KeyOfToken(c.token));  // recognised, also at an edge
}

// The first eight cases start mid-board, where turning reverses the arrows: Up from (4, 4) leads
// to row 3 normally and to row 5 when turned. The last eight push against the edges in both turns.
INSTANTIATE_TEST_SUITE_P(
    BothTurns, ArrowTest,
    ::testing::Values(ArrowCase{0, "Up", {4, 4}, {3, 4}}, ArrowCase{0, "Down", {4, 4}, {5, 4}},
                      ArrowCase{0, "Right", {4, 4}, {4, 5}}, ArrowCase{0, "Left", {4, 4}, {4, 3}},
                      ArrowCase{9, "Up", {4, 4}, {5, 4}}, ArrowCase{9, "Down", {4, 4}, {3, 4}},
                      ArrowCase{9, "Right", {4, 4}, {4, 3}}, ArrowCase{9, "Left", {4, 4}, {4, 5}},
                      ArrowCase{0, "Up", {1, 3}, {1, 3}}, ArrowCase{0, "Down", {8, 3}, {8, 3}},
                      ArrowCase{0, "Right", {2, 8}, {2, 8}}, ArrowCase{0, "Left", {2, 1}, {2, 1}},
                      ArrowCase{9, "Up", {8, 3}, {8, 3}}, ArrowCase{9, "Down", {1, 3}, {1, 3}},
                      ArrowCase{9, "Right", {2, 1}, {2, 1}}, ArrowCase{9, "Left", {2, 8}, {2, 8}}));

// The cursor starts on row 4, so three Ups reach row 1 and the fourth cannot move it. The
// repainted grid pixel shows that the key still counted.
TEST_F(CommandsTest, ArrowAtTheEdgeStillRunsACycle) {
    ASSERT_EQ(Play("Up Up Up"), Phase::Main);
    ASSERT_EQ(state.CursorRow, 1);
    SpoilGrid();
    ASSERT_EQ(Keys("Up"), Phase::Main);
    EXPECT_EQ(state.CursorRow, 1);
    EXPECT_FALSE(GridSpoilt());
    EXPECT_EQ(state.LastKey, ExtendedKey(kUpCode));
}

TEST_F(CommandsTest, UnknownKeysAreSwallowedWithoutARedraw) {
    ASSERT_EQ(Play("Down Down Down"), Phase::Main);
    SpoilGrid();
    // Taken with the spoilt pixel in it, so an equal picture later also proves that the grid was
    // not redrawn.
    const Screen::Picture before = screen.picture();
    // The plain letter H must stay unknown even though PrevRowKey holds "H" on the unturned board:
    // the arrows arrive as extended keys.
    for (const char* token : {"a", "q", "F3", "F10", "Home", "Enter", "Tab", "Q", "H"}) {
        Handle(token);
        EXPECT_EQ(state.LastKey, "") << token;
    }
    // Played as the wait's keys, they leave the game in the main wait and
    // run no cycle: the spoilt grid stays.
    ASSERT_EQ(Keys("a F3 Enter PgDn Del 7"), Phase::Main);
    // Three Downs from Play and the six keys just played. The tokens given to Handle bypass the
    // wait and are not counted.
    EXPECT_EQ(keys_taken(), 9u);
    EXPECT_EQ(state.LastKey, "");
    EXPECT_TRUE(screen.picture() == before);
    EXPECT_EQ((Square{state.CursorRow, state.CursorCol}), (Square{7, 4}));
    EXPECT_EQ(state.SelectionState, 0);
    // An empty poll is no key either.
    state.LastKey = "";
    HandleKey(game);
    EXPECT_EQ(state.LastKey, "");
}

// One F1 swaps the two row keys with each other and likewise the two column keys; a second F1 must
// bring back both pairs and the King's place on the screen.
TEST_F(CommandsTest, FlipBoardTwiceRestoresTheKeys) {
    StartAndWait();
    ASSERT_EQ(Keys("F1"), Phase::Main);
    EXPECT_EQ(state.FlipOffset, 9);
    EXPECT_EQ(state.PrevRowKey, "P");
    EXPECT_EQ(state.NextRowKey, "H");
    EXPECT_EQ(state.NextColKey, "K");
    EXPECT_EQ(state.PrevColKey, "M");
    ASSERT_EQ(Keys("F1"), Phase::Main);
    EXPECT_EQ(state.FlipOffset, 0);
    EXPECT_EQ(state.PrevRowKey, "H");
    EXPECT_EQ(state.NextRowKey, "P");
    EXPECT_EQ(state.NextColKey, "M");
    EXPECT_EQ(state.PrevColKey, "K");
    EXPECT_TRUE(InteriorIs(8, 4, King, WhiteCode));
    EXPECT_EQ(Corner(8, 4), (Point{120, 280}));
}

TEST_F(CommandsTest, FlipWithAPieceInHandThenPlayOnTheTurnedBoard) {
    // Pick up the pawn (7, 4) with markers shown, then turn the board.
    ASSERT_EQ(Play("F2 Down Down Down Space F1"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 1);
    EXPECT_EQ(state.FlipOffset, 9);
    EXPECT_TRUE(InteriorIs(7, 4, Pawn, WhiteCode));  // still on its from-square
    EXPECT_TRUE(OutlineIs(7, 4, HeldCursorColour));
    EXPECT_TRUE(InteriorIs(6, 4, 0, 0));  // no markers while in hand
    EXPECT_TRUE(InteriorIs(5, 4, 0, 0));
    // Indexed by column - 1. One array serves both sides because the two Kings face each other on
    // column 4, and turning the board changes no piece's row or column.
    const std::array<int, 8> back_row{Rook, Knight, Bishop, King, Queen, Bishop, Knight, Rook};
    for (int col = 1; col <= 8; ++col) {
        EXPECT_TRUE(InteriorIs(1, col, back_row[static_cast<std::size_t>(col - 1)], BlackCode));
        EXPECT_TRUE(InteriorIs(8, col, back_row[static_cast<std::size_t>(col - 1)], WhiteCode));
    }
    // On the turned board the Down arrow goes toward row 1.
    ASSERT_EQ(Keys("Down Down Space"), Phase::Main);
    // Two Downs on the turned board lower the row from 7 to 5.
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4), (std::array<int, 3>{AliveValue, 5, 4}));
    EXPECT_EQ(state.SideToMove, BlackCode);
    EXPECT_TRUE(InteriorIs(5, 4, Pawn, WhiteCode));
    EXPECT_TRUE(InteriorIs(7, 4, 0, 0));
}

TEST_F(CommandsTest, SpaceOnAnEmptyOrEnemySquareDoesNothing) {
    StartAndWait();
    ASSERT_EQ(Keys("Space"), Phase::Main);  // (4, 4), empty
    EXPECT_EQ(state.SelectionState, 0);
    ASSERT_EQ(Keys("Up Up Space"), Phase::Main);  // black pawn (2, 4)
    EXPECT_EQ(state.SelectionState, 0);
    // Still 0, so neither Space recorded a from-square.
    EXPECT_EQ(state.FromRow, 0);
    EXPECT_EQ(state.SideToMove, WhiteCode);
}

TEST_F(CommandsTest, PickUpRemembersTheSquareAndFreezesTheTargets) {
    ASSERT_EQ(Play("Down Down Down Right Space"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 1);
    EXPECT_EQ(state.FromRow, 7);
    EXPECT_EQ(state.FromCol, 5);
    // The targets as they stood at the pick-up, to compare after six more cursor moves.
    const auto rows = state.TargetRows;
    ASSERT_EQ(Keys("Right Up Up Up Up Up"), Phase::Main);  // over black pawn (2, 6)
    // The cursor is over Black's pawn, but while a piece is in hand the hover fields keep
    // describing that piece.
    EXPECT_EQ(state.HoverSide, WhiteCode);
    EXPECT_EQ(state.HoverKind, Pawn);
    EXPECT_EQ(state.HoverInstance, 5);
    EXPECT_EQ(state.TargetRows, rows);
    EXPECT_TRUE(OutlineIs(2, 6, HeldCursorColour));
    // No copies of the piece in hand on the squares the cursor crossed.
    for (int row = 3; row <= 6; ++row)
        EXPECT_TRUE(InteriorIs(row, 6, 0, 0));
}

TEST_F(CommandsTest, SpaceOnTheFromSquareCancels) {
    ASSERT_EQ(Play("Down Down Down Space Space"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4), (std::array<int, 3>{AliveValue, 7, 4}));
    EXPECT_TRUE(InteriorIs(7, 4, Pawn, WhiteCode));
}

// The first Space on (7, 5) only drops pawn 4, and FromCol still names column 4. It takes the
// second Space to make pawn 5 the piece in hand.
TEST_F(CommandsTest, SpaceOnAnotherOwnPieceCancelsAndASecondSpacePicksItUp) {
    ASSERT_EQ(Play("Down Down Down Space Right Space"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.FromCol, 4);
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4), (std::array<int, 3>{AliveValue, 7, 4}));
    ASSERT_EQ(Keys("Space"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 1);
    EXPECT_EQ(state.FromRow, 7);
    EXPECT_EQ(state.FromCol, 5);
    EXPECT_EQ(state.HoverInstance, 5);
}

TEST_F(CommandsTest, PutDownOnAnEmptyNonTargetMovesNothing) {
    ASSERT_EQ(Play("Down Down Down Space Up Up Up"), Phase::Main);
    const PieceTable white = state.WhitePieces;
    // Taken before the put-down, so the comparison covers only what the refused move itself draws.
    const Screen::Picture before = screen.picture();
    Handle("Space");  // (4, 4) is not a target of the pawn (7, 4)
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(state.SideToMove, WhiteCode);
    EXPECT_EQ(state.WhitePieces, white);
    EXPECT_TRUE(screen.picture() == before);
    EXPECT_EQ(state.BoardMap.at(7, 4, PlaneSide), WhiteCode);
}

TEST_F(CommandsTest, EscWithAPieceInHandDropsItWithoutAQuestion) {
    ASSERT_EQ(Play("Down Down Down Space Esc"), Phase::Main);
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ(game.phase, Phase::Main);
    EXPECT_FALSE(QuestionShown());
    // Three Downs, Space and Esc: no further key was spent on an answer.
    EXPECT_EQ(keys_taken(), 5u);
}

TEST_F(CommandsTest, ExitQuestionIsPrintedOnRow15) {
    ASSERT_EQ(Play("Esc"), Phase::ExitQuestion);
    // A second screen prints the expected line by itself, giving the glyph pixels to compare with.
    // The comparison runs on to the right edge, so stray pixels after the text fail as well.
    Screen reference;
    reference.SetScreenMode(ScreenMode::GraphicsMode);
    reference.SetTextCursor(15, 45);
    reference.PrintLine("ARE YOU SHURE?(Press ESC to Exit)");
    for (int y = 14 * Screen::kCellHeight; y < 15 * Screen::kCellHeight; ++y) {
        for (int x = 44 * Screen::kCellWidth; x < Screen::kWidth; ++x) {
            ASSERT_EQ(Px(x, y), reference.PixelAt(x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(QuestionShown());
    EXPECT_EQ(std::string_view(kExitQuestion), "ARE YOU SHURE?(Press ESC to Exit)");
}

TEST_F(CommandsTest, EscEscEndsTheGameInTextModeAndLaterKeysDoNothing) {
    EXPECT_EQ(Play("Down Esc Esc"), Phase::Exited);
    EXPECT_EQ(screen.mode(), ScreenMode::TextMode);
    const Screen::Picture left = screen.picture();
    EXPECT_EQ(Keys("Up Esc Space F1"), Phase::Exited);
    // Down, Esc and Esc. The four keys offered after the end are left untaken.
    EXPECT_EQ(keys_taken(), 3u);
    // One below the starting row 4: the later Up had no effect.
    EXPECT_EQ(state.CursorRow, 5);
    EXPECT_EQ(state.FlipOffset, 0);
    EXPECT_EQ(screen.mode(), ScreenMode::TextMode);
    EXPECT_TRUE(screen.picture() == left);
}

// The exit question as data: Esc with nothing in hand leaves the game in
// it, an empty answer (no key) keeps it there, Esc then leaves the game.
TEST_F(CommandsTest, TheExitQuestionIsAPhaseUntilItIsAnswered) {
    StartAndWait();
    HandleNow("Esc");
    EXPECT_EQ(game.phase, Phase::ExitQuestion);
    EXPECT_TRUE(QuestionShown());
    // An empty string stands for no key yet and must not be taken as a refusal to leave.
    AnswerExitQuestion(game, "");
    EXPECT_EQ(game.phase, Phase::ExitQuestion);
    EXPECT_TRUE(QuestionShown());
    EXPECT_EQ(screen.mode(), ScreenMode::GraphicsMode);
    AnswerExitQuestion(game, KeyOfToken("Esc"));
    EXPECT_EQ(game.phase, Phase::Exited);
    EXPECT_EQ(screen.mode(), ScreenMode::TextMode);
}

class ExitAnswerTest : public CommandsTest, public ::testing::WithParamInterface<std::string> {};

// Several of these answers would be commands of their own, and with the cursor on a pawn Space
// would pick it up. The question must swallow the answer and return to the main wait.
TEST_P(ExitAnswerTest, AnotherKeyBlanksTheQuestionAndOnlyRunsACycle) {
    // The cursor on White's pawn (7, 4): the answer is never a command.
    ASSERT_EQ(Play("Down Down Down"), Phase::Main);
    const PieceTable white = state.WhitePieces;
    SpoilGrid();
    ASSERT_EQ(Keys("Esc " + GetParam()), Phase::Main);
    EXPECT_EQ(game.phase, Phase::Main);
    EXPECT_FALSE(QuestionShown());
    for (int y = 14 * Screen::kCellHeight; y < 15 * Screen::kCellHeight; ++y) {
        for (int x = 44 * Screen::kCellWidth; x < 77 * Screen::kCellWidth; ++x) {
            // Stricter than QuestionShown, which looks only for colour 15: here the whole area
            // must be back to colour 0.
            ASSERT_EQ(Px(x, y), 0) << x << "," << y;
        }
    }
    EXPECT_FALSE(GridSpoilt());  // Esc still counts as a key: one cycle
    // The Esc that opened the question remains the last key; the answer does not replace it.
    EXPECT_EQ(state.LastKey, "\x1b");
    EXPECT_EQ(screen.mode(), ScreenMode::GraphicsMode);
    // From here on the checks match the answers: Space would change the selection, Up the cursor,
    // F2 the markers and F1 the turn of the board.
    EXPECT_EQ(state.SelectionState, 0);
    EXPECT_EQ((Square{state.CursorRow, state.CursorCol}), (Square{7, 4}));
    EXPECT_EQ(state.ShowMoves, 0);
    EXPECT_EQ(state.FlipOffset, 0);
    EXPECT_EQ(state.WhitePieces, white);
    // The game goes on.
    ASSERT_EQ(Keys("Space Up Space"), Phase::Main);
    // The cursor was still on (7, 4), so Space, Up, Space moves the pawn one row to 6.
    EXPECT_EQ(Entry(WhiteCode, Pawn, 4)[Row], 6);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitAnswerTest,
                         ::testing::Values("x", "Space", "Up", "F1", "F2", "Q"));

}  // namespace
}  // namespace chess::test
