/*
 * Lists the squares the piece under the cursor may go to, as numbered slots in TargetRows and
 * TargetCols. GenerateTargets empties the slots, sets OwnSide and EnemySide from HoverSide, then
 * calls the helper for the kind, which tests squares through Squares and stores hits with SetSlot.
 * The two sides must be set before the first test, since Squares compares with them. A slot number
 * stands for one direction or move of that kind, so the list has gaps where a move is not
 * possible.
 */
#include "model/move_generation.h"

#include <array>

namespace chess {

namespace {

struct Step {
    int row = 0;
    int column = 0;
};

// Directions as (change of row, change of column); row 1 is Black's home row.
constexpr std::array<Step, 8> kKingQueenSteps{{
    {+1, 0},
    {+1, +1},
    {0, +1},
    {-1, +1},
    {-1, 0},
    {-1, -1},
    {0, -1},
    {+1, -1},
}};
// The order of a step table fixes the slots: entry d - 1 is direction d. Reordering a table puts
// the same squares in other slots.
constexpr std::array<Step, 4> kBishopSteps{{{+1, -1}, {+1, +1}, {-1, +1}, {-1, -1}}};
constexpr std::array<Step, 4> kRookSteps{{{+1, 0}, {0, +1}, {-1, 0}, {0, -1}}};
constexpr std::array<Step, 8> kKnightJumps{{
    {+1, -2},
    {+2, -1},
    {+2, +1},
    {+1, +2},
    {-1, +2},
    {-2, +1},
    {-2, -1},
    {-1, -2},
}};

// Square tests on the side plane. Off the board the map reads 0, like a
// square held by Black; nothing off the board is ever chosen or drawn.
class Squares {
public:
    // Keeps a reference, so a test sees the state as it is at that moment, OwnSide and EnemySide
    // included.
    explicit Squares(const GameState& state) : state_(state) {}
    int Side(int row, int column) const { return state_.BoardMap.at(row, column, PlaneSide); }
    // Open means empty or held by the enemy: a piece may stop there, but this alone does not say
    // whether it may go on.
    bool Open(int row, int column) const { return Side(row, column) != state_.OwnSide; }
    bool Empty(int row, int column) const { return Side(row, column) == EmptyCode; }
    bool Enemy(int row, int column) const { return Side(row, column) == state_.EnemySide; }

private:
    const GameState& state_;
};

void SetSlot(GameState& state, int slot, int row, int column) {
    state.TargetRows[slot] = row;
    state.TargetCols[slot] = column;
}

// Slot 1 is the single step, 2 and 3 the captures towards higher and lower columns, 4 the double
// step. A Black pawn on row 2, column 5 has f = +1: slot 1 is (3, 5), slot 4 is (4, 5), and (3, 6)
// and (3, 4) count only with an enemy on them.
void PawnTargets(GameState& state, const Squares& sq, int r, int c) {
    const bool black = state.HoverSide == BlackCode;
    const int f = black ? +1 : -1;
    const bool step_empty = sq.Empty(r + f, c);
    if (step_empty) SetSlot(state, 1, r + f, c);
    const bool home_row = (black && r == 2) || (!black && r == 7);
    // Both squares must be empty, or the pawn would jump over a piece.
    if (home_row && step_empty && sq.Empty(r + 2 * f, c)) SetSlot(state, 4, r + 2 * f, c);
    if (sq.Enemy(r + f, c + 1)) SetSlot(state, 2, r + f, c + 1);
    if (sq.Enemy(r + f, c - 1)) SetSlot(state, 3, r + f, c - 1);
}

void KingTargets(GameState& state, const Squares& sq, int r, int c) {
    for (int d = 1; d <= 8; ++d) {
        const Step& s = kKingQueenSteps[static_cast<std::size_t>(d - 1)];
        if (sq.Open(r + s.row, c + s.column)) SetSlot(state, d, r + s.row, c + s.column);
    }
    // Castling moves the king two columns along its row, in slots 9 and 10. With the king on its
    // starting column 4, columns 3 and 2 must be empty on one side, and 5, 6 and 7 on the other,
    // where the rook starts one square further away.
    const bool black = state.HoverSide == BlackCode;
    const int lost1 = black ? state.CastleLostBlack1 : state.CastleLostWhite1;
    const int lost8 = black ? state.CastleLostBlack8 : state.CastleLostWhite8;
    if (lost1 == CastleOpenValue && sq.Empty(r, c - 1) && sq.Empty(r, c - 2)) {
        SetSlot(state, 9, r, c - 2);
    }
    if (lost8 == CastleOpenValue && sq.Empty(r, c + 1) && sq.Empty(r, c + 2) &&
        sq.Empty(r, c + 3)) {
        SetSlot(state, 10, r, c + 2);
    }
}

void KnightTargets(GameState& state, const Squares& sq, int r, int c) {
    for (int j = 1; j <= 8; ++j) {
        const Step& s = kKnightJumps[static_cast<std::size_t>(j - 1)];
        if (sq.Open(r + s.row, c + s.column)) SetSlot(state, j, r + s.row, c + s.column);
    }
}

// Rays fill distance by distance: slot n*(k-1)+d holds direction d at
// distance k. A ray ends before a piece of its own side and on an enemy.
template <std::size_t N>
void SlidingTargets(GameState& state, const Squares& sq, int r, int c,
                    const std::array<Step, N>& steps) {
    // A rook's direction 2 at distance 3 gets slot 4 * 2 + 2 = 10. The highest slot is 8 * n, so
    // 64 for a queen, and the target arrays must reach that index.
    constexpr int n = static_cast<int>(N);
    std::array<bool, N> open{};
    open.fill(true);
    for (int k = 1; k <= 8; ++k) {
        for (int d = 1; d <= n; ++d) {
            const auto di = static_cast<std::size_t>(d - 1);
            if (!open[di]) continue;
            const int row = r + k * steps[di].row;
            const int column = c + k * steps[di].column;
            if (sq.Open(row, column)) {
                SetSlot(state, n * (k - 1) + d, row, column);
            } else {
                open[di] = false;
            }
        }
        // Closes rays after their square is stored, so an enemy's square is a target and those
        // behind it are not. For White, the first square off the board also reads as an enemy: it
        // fills one slot and ends the ray.
        for (int d = 1; d <= n; ++d) {
            const auto di = static_cast<std::size_t>(d - 1);
            if (sq.Enemy(r + k * steps[di].row, c + k * steps[di].column)) open[di] = false;
        }
    }
}

}  // namespace

// Slots count from 1; entry 0 is left alone. Row 0, column 0 is no board square and so marks an
// unused slot.
void ClearTargets(GameState& state) {
    for (int i = 1; i <= TargetSlots; ++i) {
        state.TargetRows[i] = 0;
        state.TargetCols[i] = 0;
    }
}

void GenerateTargets(GameState& state, int kind) {
    ClearTargets(state);
    // A HoverSide other than BlackCode counts as White, as in the pawn and king helpers.
    state.OwnSide = state.HoverSide == BlackCode ? BlackCode : WhiteCode;
    state.EnemySide = state.HoverSide == BlackCode ? WhiteCode : BlackCode;
    const Squares sq(state);
    const int r = state.CursorRow;
    const int c = state.CursorCol;
    switch (kind) {
        case Pawn:
            PawnTargets(state, sq, r, c);
            break;
        case King:
            KingTargets(state, sq, r, c);
            break;
        case Queen:
            SlidingTargets(state, sq, r, c, kKingQueenSteps);
            break;
        case Knight:
            KnightTargets(state, sq, r, c);
            break;
        case Bishop:
            SlidingTargets(state, sq, r, c, kBishopSteps);
            break;
        case Rook:
            SlidingTargets(state, sq, r, c, kRookSteps);
            break;
        // An unknown kind, such as that of an empty square, leaves the list empty.
        default:
            break;
    }
}

}  // namespace chess
