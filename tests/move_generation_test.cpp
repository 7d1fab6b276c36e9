// Target squares slot by slot. Only slots that name board squares are
// fixed; what an off-board slot holds is free, so every slot not listed must
// merely not name a board square.
#include <algorithm>

#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Checks which board squares the target list holds for a hovered piece, and in which slot each one
// stands. Every case in the table sets up a position, hovers one square and compares the slots
// that name board squares with the expected pairs; the tests after it cover an empty square, the
// whole starting position and a direct call to the generator. Slot numbers follow a fixed pattern
// for each kind of piece, so a right square in a wrong slot fails too.
constexpr int W = WhiteCode;
constexpr int B = BlackCode;

// The arguments of the fixture's Place, in its order. The instance picks the entry of the piece
// table, so two pieces of one side and kind need different numbers.
struct Placed {
    int side;
    int kind;
    int instance;
    int row;
    int col;
};

// One castling flag for each side and each corner column, 1 or 8. The defaults leave all of them
// open, so a case that writes {} allows castling as far as the squares between permit.
struct Flags {
    int black1 = CastleOpenValue;
    int black8 = CastleOpenValue;
    int white1 = CastleOpenValue;
    int white8 = CastleOpenValue;
};
// Used by the cases about a King's plain steps, so that slots 9 and 10 stay out of the result.
constexpr Flags kAllLost{CastleLostValue, CastleLostValue, CastleLostValue, CastleLostValue};

using Slots = std::vector<std::pair<int, Square>>;

struct GenCase {
    std::string name;
    // When true, the listed pieces are added to the full starting position instead of to a cleared
    // board.
    bool from_start;  // starting position, else an empty board
    std::vector<Placed> pieces;
    // The square to hover, which must hold a piece; the test stops if it is empty.
    Square piece;
    // Written into the game state before hovering, because the King's list depends on them.
    Flags flags;
    // Pairs of slot and square. Queen slots run through eight directions for each distance: down,
    // down-right, right, up-right, up, up-left, left, down-left. So slot = 8 * (distance - 1) +
    // direction: from (4, 4), two squares down is slot 9, (6, 4). Rooks and Bishops have four
    // directions, so slot = 4 * (distance - 1) + direction: a Rook on (5, 4) reaches (3, 4), two
    // up in direction 3, in slot 7. A blocked or off-board step leaves a gap instead of moving
    // later slots forward.
    Slots want;
};

std::ostream& operator<<(std::ostream& out, const GenCase& c) {
    // Lets a failing case print its name instead of the raw bytes of the struct.
    return out << c.name;
}

// Pieces that do not slide have one slot per step. A Pawn uses 1 for the step forward, 2 and 3 for
// captures toward the higher and the lower column, and 4 for the double step from its home row. A
// Knight's eight jumps begin at one row down, two columns left, and go round from there: from (3,
// 3), slot 1 is (4, 1) and slot 8 is (2, 1). The King's slots 1 to 8 take the Queen's directions.
std::vector<GenCase> Cases() {
    // Castling adds slot 9 for the King landing on column 2 and slot 10 for column 6, from its
    // home on column 4. Slot 9 needs columns 2 and 3 empty and slot 10 needs 5, 6 and 7, whichever
    // side the blocking piece is on. The corner itself is not looked at: with an enemy Knight on
    // (8, 1) and the flag open, slot 9 is still filled.
    return {
        {"QueenOnEmptyBoard",
         false,
         {{W, Queen, 1, 4, 4}},
         {4, 4},
         {},
         {{1, {5, 4}},  {2, {5, 5}},  {3, {4, 5}},  {4, {3, 5}},  {5, {3, 4}},  {6, {3, 3}},
          {7, {4, 3}},  {8, {5, 3}},  {9, {6, 4}},  {10, {6, 6}}, {11, {4, 6}}, {12, {2, 6}},
          {13, {2, 4}}, {14, {2, 2}}, {15, {4, 2}}, {16, {6, 2}}, {17, {7, 4}}, {18, {7, 7}},
          {19, {4, 7}}, {20, {1, 7}}, {21, {1, 4}}, {22, {1, 1}}, {23, {4, 1}}, {24, {7, 1}},
          {25, {8, 4}}, {26, {8, 8}}, {27, {4, 8}}}},
        {"BishopInCorner",
         false,
         {{B, Bishop, 1, 1, 1}},
         {1, 1},
         {},
         {{2, {2, 2}},
          {6, {3, 3}},
          {10, {4, 4}},
          {14, {5, 5}},
          {18, {6, 6}},
          {22, {7, 7}},
          {26, {8, 8}}}},
        {"RookRaysStopAtPieces",
         false,
         {{W, Rook, 1, 5, 4}, {B, Pawn, 1, 3, 4}, {W, Pawn, 1, 5, 5}},
         {5, 4},
         {},
         {{1, {6, 4}},
          {3, {4, 4}},
          {4, {5, 3}},
          {5, {7, 4}},
          {7, {3, 4}},
          {8, {5, 2}},
          {9, {8, 4}},
          {12, {5, 1}}}},
        {"QueenCapturesAdjacentEnemyOnly",
         false,
         {{B, Queen, 1, 1, 1}, {W, Knight, 1, 2, 1}, {B, Pawn, 1, 1, 2}, {W, Pawn, 1, 3, 3}},
         {1, 1},
         {},
         // down: enemy at distance 1; right: own piece; diagonal: two squares.
         {{1, {2, 1}}, {2, {2, 2}}, {10, {3, 3}}}},
        {"KnightInStartingPosition", true, {}, {8, 2}, {}, {{6, {6, 3}}, {7, {6, 1}}}},
        {"BlackKnightWhileWhiteToMove", true, {}, {1, 7}, {}, {{2, {3, 6}}, {3, {3, 8}}}},
        {"KnightNextToEnemyKing",
         false,
         {{W, Knight, 1, 3, 3}, {B, King, 1, 1, 4}},
         {3, 3},
         {},
         {{1, {4, 1}},
          {2, {5, 2}},
          {3, {5, 4}},
          {4, {4, 5}},
          {5, {2, 5}},
          {6, {1, 4}},
          {7, {1, 2}},
          {8, {2, 1}}}},
        {"WhitePawnStart", true, {}, {7, 5}, {}, {{1, {6, 5}}, {4, {5, 5}}}},
        {"BlackPawnStart", true, {}, {2, 5}, {}, {{1, {3, 5}}, {4, {4, 5}}}},
        {"PawnBlockedByEnemy", false, {{W, Pawn, 3, 7, 3}, {B, Knight, 1, 6, 3}}, {7, 3}, {}, {}},
        {"PawnBlockedByOwnPiece",
         false,
         {{W, Pawn, 3, 7, 3}, {W, Knight, 1, 6, 3}},
         {7, 3},
         {},
         {}},
        {"PawnDoubleStepBlocked",
         false,
         {{W, Pawn, 3, 7, 3}, {B, Pawn, 3, 5, 3}},
         {7, 3},
         {},
         {{1, {6, 3}}}},
        {"WhitePawnOffHomeRow", false, {{W, Pawn, 3, 6, 3}}, {6, 3}, {}, {{1, {5, 3}}}},
        {"BlackPawnOffHomeRow", false, {{B, Pawn, 5, 3, 5}}, {3, 5}, {}, {{1, {4, 5}}}},
        {"WhitePawnOnBlackHomeRow", false, {{W, Pawn, 6, 2, 6}}, {2, 6}, {}, {{1, {1, 6}}}},
        {"BlackPawnOnWhiteHomeRow", false, {{B, Pawn, 2, 7, 2}}, {7, 2}, {}, {{1, {8, 2}}}},
        {"WhitePawnCapturesBothWays",
         false,
         {{W, Pawn, 4, 5, 4}, {B, Rook, 1, 4, 5}, {B, Knight, 1, 4, 3}},
         {5, 4},
         {},
         {{1, {4, 4}}, {2, {4, 5}}, {3, {4, 3}}}},
        {"PawnNeverCapturesOwnPieces",
         false,
         {{W, Pawn, 4, 5, 4}, {W, Rook, 1, 4, 5}, {W, Knight, 1, 4, 3}},
         {5, 4},
         {},
         {{1, {4, 4}}}},
        {"BlackPawnCapturesTowardRow8",
         false,
         {{B, Pawn, 4, 4, 4}, {W, Queen, 1, 5, 5}, {W, Bishop, 1, 5, 3}, {W, Pawn, 1, 3, 3}},
         {4, 4},
         {},
         {{1, {5, 4}}, {2, {5, 5}}, {3, {5, 3}}}},
        {"BlackPawnOnEdgeColumn",
         false,
         {{B, Pawn, 1, 2, 1}, {W, Pawn, 2, 3, 2}},
         {2, 1},
         {},
         {{1, {3, 1}}, {2, {3, 2}}, {4, {4, 1}}}},
        {"KingNeighbours",
         false,
         {{W, King, 1, 5, 5}, {W, Pawn, 1, 4, 5}, {W, Pawn, 2, 5, 6}, {B, Pawn, 1, 6, 6}},
         {5, 5},
         kAllLost,
         {{1, {6, 5}}, {2, {6, 6}}, {4, {4, 6}}, {6, {4, 4}}, {7, {5, 4}}, {8, {6, 4}}}},
        {"KingInCorner",
         false,
         {{W, King, 1, 8, 8}},
         {8, 8},
         kAllLost,
         {{5, {7, 8}}, {6, {7, 7}}, {7, {8, 7}}}},
        {"KingInStartingPosition", true, {}, {8, 4}, {}, {}},
        {"WhiteCastlesBothWays",
         false,
         {{W, King, 1, 8, 4}, {W, Rook, 1, 8, 1}, {W, Rook, 2, 8, 8}},
         {8, 4},
         {},
         {{3, {8, 5}},
          {4, {7, 5}},
          {5, {7, 4}},
          {6, {7, 3}},
          {7, {8, 3}},
          {9, {8, 2}},
          {10, {8, 6}}}},
        {"WhiteCastlingTowardColumn1Lost",
         false,
         {{W, King, 1, 8, 4}, {W, Rook, 1, 8, 1}, {W, Rook, 2, 8, 8}},
         {8, 4},
         {CastleOpenValue, CastleOpenValue, CastleLostValue, CastleOpenValue},
         {{3, {8, 5}}, {4, {7, 5}}, {5, {7, 4}}, {6, {7, 3}}, {7, {8, 3}}, {10, {8, 6}}}},
        {"WhiteCastlingTowardColumn8Lost",
         false,
         {{W, King, 1, 8, 4}, {W, Rook, 1, 8, 1}, {W, Rook, 2, 8, 8}},
         {8, 4},
         {CastleOpenValue, CastleOpenValue, CastleOpenValue, CastleLostValue},
         {{3, {8, 5}}, {4, {7, 5}}, {5, {7, 4}}, {6, {7, 3}}, {7, {8, 3}}, {9, {8, 2}}}},
        {"CastlingBlockedOnColumn3",
         false,
         {{W, King, 1, 8, 4}, {W, Rook, 1, 8, 1}, {W, Rook, 2, 8, 8}, {W, Bishop, 1, 8, 3}},
         {8, 4},
         {},
         {{3, {8, 5}}, {4, {7, 5}}, {5, {7, 4}}, {6, {7, 3}}, {10, {8, 6}}}},
        {"CastlingBlockedOnColumn2",
         false,
         {{W, King, 1, 8, 4}, {W, Rook, 1, 8, 1}, {W, Knight, 1, 8, 2}},
         {8, 4},
         {CastleOpenValue, CastleOpenValue, CastleOpenValue, CastleLostValue},
         {{3, {8, 5}}, {4, {7, 5}}, {5, {7, 4}}, {6, {7, 3}}, {7, {8, 3}}}},
        {"CastlingBlockedOnColumn7ByEnemy",
         false,
         {{W, King, 1, 8, 4}, {W, Rook, 1, 8, 1}, {W, Rook, 2, 8, 8}, {B, Knight, 1, 8, 7}},
         {8, 4},
         {},
         {{3, {8, 5}}, {4, {7, 5}}, {5, {7, 4}}, {6, {7, 3}}, {7, {8, 3}}, {9, {8, 2}}}},
        {"CastlingLooksNotAtTheCorner",
         false,
         {{W, King, 1, 8, 4}, {B, Knight, 1, 8, 1}},
         {8, 4},
         {CastleOpenValue, CastleOpenValue, CastleOpenValue, CastleLostValue},
         {{3, {8, 5}}, {4, {7, 5}}, {5, {7, 4}}, {6, {7, 3}}, {7, {8, 3}}, {9, {8, 2}}}},
        {"BlackCastlesWithItsOwnFlags",
         false,
         {{B, King, 1, 1, 4}, {B, Rook, 1, 1, 1}, {B, Rook, 2, 1, 8}},
         {1, 4},
         {CastleOpenValue, CastleOpenValue, CastleLostValue, CastleLostValue},
         {{1, {2, 4}},
          {2, {2, 5}},
          {3, {1, 5}},
          {7, {1, 3}},
          {8, {2, 3}},
          {9, {1, 2}},
          {10, {1, 6}}}},
        {"BlackFlagsLost",
         false,
         {{B, King, 1, 1, 4}, {B, Rook, 1, 1, 1}, {B, Rook, 2, 1, 8}},
         {1, 4},
         {CastleLostValue, CastleLostValue, CastleOpenValue, CastleOpenValue},
         {{1, {2, 4}}, {2, {2, 5}}, {3, {1, 5}}, {7, {1, 3}}, {8, {2, 3}}}},
    };
}

// Each case of the table becomes a test of its own on a new fixture, so no position leaks into the
// next one.
class MoveGenerationTest : public GameTest, public ::testing::WithParamInterface<GenCase> {};
class MoveGenerationBasics : public GameTest {};

TEST_P(MoveGenerationTest, BoardSquaresOfTheSlots) {
    const GenCase& c = GetParam();
    Start();
    if (!c.from_start) ClearPieces();
    for (const Placed& p : c.pieces)
        Place(p.side, p.kind, p.instance, p.row, p.col);
    state.CastleLostBlack1 = c.flags.black1;
    state.CastleLostBlack8 = c.flags.black8;
    state.CastleLostWhite1 = c.flags.white1;
    state.CastleLostWhite8 = c.flags.white8;
    // A stale list on a board square must not survive.
    state.TargetRows.fill(3);
    state.TargetCols.fill(3);
    Hover(c.piece.row, c.piece.col);
    // Hovering an empty square also gives an empty list, so without this check a misplaced piece
    // could pass the cases that expect no targets.
    ASSERT_NE(state.HoverKind, 0);
    Slots want = c.want;
    // Puts the expected pairs in slot order, the order they are compared in, so a case may list
    // them in any order.
    std::sort(want.begin(), want.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(BoardSlots(), want);
    // Own and enemy follow the hovered piece, not the side to move, which is why a black Knight
    // has targets while White is to move.
    const int side = state.HoverSide;
    EXPECT_EQ(state.OwnSide, side);
    EXPECT_EQ(state.EnemySide, side == BlackCode ? WhiteCode : BlackCode);
}

// The case name becomes part of the test name, so it must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Positions, MoveGenerationTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GenCase>& p) { return p.param.name; });

TEST_F(MoveGenerationBasics, EmptySquareGivesAnEmptyList) {
    Start();
    state.TargetRows.fill(5);
    state.TargetCols.fill(5);
    // Set to the opposite of what is expected below, so that values left untouched would fail.
    state.OwnSide = WhiteCode;
    state.EnemySide = BlackCode;
    Hover(4, 4);
    // Stricter than the table: here each slot must be exactly (0, 0), not merely off the board.
    for (int i = 1; i <= TargetSlots; ++i)
        EXPECT_EQ(Slot(i), (Square{0, 0})) << "slot " << i;
    // An empty square has no owner, and Black is then taken as the own side.
    EXPECT_EQ(state.OwnSide, BlackCode);
    EXPECT_EQ(state.EnemySide, WhiteCode);
}

TEST_F(MoveGenerationBasics, OnlyPawnsAndKnightsMoveInTheStartingPosition) {
    Start();
    for (int row : {1, 2, 7, 8}) {
        for (int col = 1; col <= 8; ++col) {
            Hover(row, col);
            const int kind = state.HoverKind;
            if (kind == Pawn || kind == Knight) {
                // A Pawn has its single and double step, and a Knight its two jumps over the pawn
                // row.
                EXPECT_EQ(BoardSlots().size(), 2u) << row << "," << col;
            } else {
                // The other pieces are shut in by their own side. The King cannot castle either,
                // although the flags are open, since the squares between are occupied.
                EXPECT_TRUE(BoardSlots().empty()) << row << "," << col;
            }
        }
    }
}

TEST_F(MoveGenerationBasics, GenerateTargetsUsesTheKindItIsGiven) {
    Start();
    // Hovering the pawn fills the list with (6, 5) and (5, 5), so the empty results below also
    // show that each call drops the earlier list.
    Hover(7, 5);
    // Kind 0 or one outside 1..6 adds nothing, whatever is hovered.
    GenerateTargets(state, 0);
    EXPECT_TRUE(BoardSlots().empty());
    GenerateTargets(state, Blank);
    EXPECT_TRUE(BoardSlots().empty());
    // The White pawn read as a Knight jumps from (7, 5).
    GenerateTargets(state, Knight);
    // Slots 1 and 4 would be (8, 3) and (8, 7), which hold White's own pieces, and slots 2 and 3
    // fall on row 9, off the board.
    EXPECT_EQ(BoardSlots(), (Slots{{5, {6, 7}}, {6, {5, 6}}, {7, {5, 4}}, {8, {6, 3}}}));
}

}  // namespace
}  // namespace chess::test
