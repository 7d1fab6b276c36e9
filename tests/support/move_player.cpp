/*
 * Plays random games by choosing one key at a time from the state of the game being watched. Watch
 * must come first; NextKey then picks by phase, and in the main wait it steers the cursor to a
 * piece, lifts it with a space, steers to one of the squares offered and puts it down with another
 * space. piece_ and target_ carry that plan from one call to the next, a default Square standing
 * for no choice. The same seed and the same game states give the same keys.
 */
#include "tests/support/move_player.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"

namespace chess {

namespace {

const std::string kF1 = ExtendedKey(kF1Code);
const std::string kF2 = ExtendedKey(kF2Code);
const std::string kEsc = std::string(1, kEscChar);
// Keys the game drops wherever it waits (in a promotion wait, all but the
// four letters).
const std::array<std::string, 8> kIgnored{
    "", "x", "q", "\r", ExtendedKey('='), ExtendedKey(kHomeCode), ExtendedKey(kDelCode), "7"};

// Counts both sides together, so NoteChanges can tell a capture by a smaller total.
int AlivePieces(const GameState& s) {
    int count = 0;
    for (int side : {BlackCode, WhiteCode}) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (int instance = 1; instance <= InstanceCount; ++instance) {
                count += s.Pieces(side)[kind][instance][Alive] == AliveValue ? 1 : 0;
            }
        }
    }
    return count;
}

}  // namespace

// The key budget spans all games watched, as stats_ is not reset between them, while max_moves
// holds for one game.
MovePlayer::MovePlayer(std::uint64_t seed, std::uint64_t key_budget, int max_moves)
    : rng_(seed), key_budget_(key_budget), max_moves_(max_moves) {}

// Keeps a pointer, so the game must outlive the calls to NextKey. The random state runs on, which
// lets the next game differ; last_side_ of -1 means no turn has been seen yet.
void MovePlayer::Watch(const Game& game) {
    game_ = &game;
    moves_ = 0;
    last_side_ = -1;
    alive_ = 0;
    piece_ = {};
    target_ = {};
    tried_.clear();
    ++stats_.games;
}

// splitmix64: small, fast and the same on every platform.
std::uint64_t MovePlayer::Random() {
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::optional<std::string> MovePlayer::NextKey() {
    if (stats_.keys >= key_budget_ || game_ == nullptr) return std::nullopt;
    std::optional<std::string> key = ChooseKey();
    if (key) ++stats_.keys;
    return key;
}

void MovePlayer::NoteChanges() {
    const GameState& s = game_->state;
    const int alive = AlivePieces(s);
    // A move shows as a change of SideToMove since the last call; the first call of a game just
    // records the side. If 32 pieces were alive and 31 are now, the move counts as a capture too.
    if (last_side_ >= 0 && s.SideToMove != last_side_) {
        ++moves_;
        ++stats_.moves;
        // Pieces without a target before may have one in the new position.
        tried_.clear();
        piece_ = {};
        if (alive < alive_) ++stats_.captures;
    }
    last_side_ = s.SideToMove;
    alive_ = alive;
}

std::optional<std::string> MovePlayer::ChooseKey() {
    const GameState& s = game_->state;
    switch (game_->phase) {
        case Phase::Promotion: {
            if (OneIn(4)) return kIgnored[static_cast<std::size_t>(Below(8))];
            std::vector<std::string> letters;
            // A letter is a choice while its kind has a free instance; with none left, play ends.
            if (s.QueenCount < InstanceCount) letters.emplace_back("Q");
            if (s.KnightCount < InstanceCount) letters.emplace_back("H");
            if (s.BishopCount < InstanceCount) letters.emplace_back("E");
            if (s.RookCount < InstanceCount) letters.emplace_back("F");
            if (letters.empty()) return std::nullopt;
            ++stats_.promotions;
            return letters[static_cast<std::size_t>(Below(static_cast<int>(letters.size())))];
        }
        case Phase::ExitQuestion:
            if (OneIn(40)) {
                ++stats_.exits;
                return kEsc;
            }
            return OneIn(2) ? " " : kIgnored[static_cast<std::size_t>(Below(8))];
        case Phase::Main:
            return MainKey();
        case Phase::Exited:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> MovePlayer::MainKey() {
    NoteChanges();
    if (moves_ >= max_moves_) return std::nullopt;
    const GameState& s = game_->state;
    // Values 0 to 3 give a rare key, each once in 200 on average; the other 196 go on with the
    // move.
    switch (Below(200)) {
        case 0:
            ++stats_.turns;
            return kF1;
        case 1:
            return kF2;
        case 2:
            piece_ = {};
            return kEsc;  // drops a held piece, or asks to leave
        case 3:
            return kIgnored[static_cast<std::size_t>(Below(8))];
        default:
            break;
    }
    const Square cursor{s.CursorRow, s.CursorCol};
    if (s.SelectionState == 1) {
        // target_ is cleared as the putting-down space is sent, so a piece still held at the next
        // call has no target and is given up with Esc.
        if (target_ == Square{}) {
            piece_ = {};
            return kEsc;
        }
        if (cursor != target_) return SteerTo(target_);
        // A king going two columns, such as from 5 to 7 or 5 to 3, counts as castling.
        const bool castling = s.HoverKind == King &&
                              (target_.column - s.FromCol == 2 || s.FromCol - target_.column == 2);
        if (castling) ++stats_.castlings;
        target_ = {};
        return " ";
    }
    // Takes two passes at most: a piece under the cursor without targets joins tried_, so the next
    // one chosen stands elsewhere and is steered to.
    for (;;) {
        // The goal was chosen in an earlier call, so it must still hold a piece of the side to
        // move.
        const bool goal_valid = piece_ != Square{} &&
                                s.BoardMap.at(piece_.row, piece_.column, PlaneSide) == s.SideToMove;
        if (!goal_valid && !ChooseGoalPiece()) return std::nullopt;
        if (cursor != piece_) return SteerTo(piece_);
        // The refresh has just offered this piece's squares.
        std::vector<Square> targets;
        for (int slot = 1; slot <= TargetSlots; ++slot) {
            const Square t{s.TargetRows[slot], s.TargetCols[slot]};
            // Slots that name no square of the board are skipped.
            if (t.row >= 1 && t.row <= 8 && t.column >= 1 && t.column <= 8) targets.push_back(t);
        }
        if (!targets.empty()) {
            target_ = targets[static_cast<std::size_t>(Below(static_cast<int>(targets.size())))];
            return " ";
        }
        tried_.push_back(piece_);
        piece_ = {};
    }
}

// Picks at random among the pieces of the side to move not yet in tried_. False means none is
// left, which ends the play; piece_ is then unchanged.
bool MovePlayer::ChooseGoalPiece() {
    const GameState& s = game_->state;
    std::vector<Square> candidates;
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const Square square{row, column};
            if (s.BoardMap.at(row, column, PlaneSide) != s.SideToMove) continue;
            if (std::find(tried_.begin(), tried_.end(), square) != tried_.end()) continue;
            candidates.push_back(square);
        }
    }
    if (candidates.empty()) return false;
    piece_ = candidates[static_cast<std::size_t>(Below(static_cast<int>(candidates.size())))];
    return true;
}

// Gives one step towards the goal, which must differ from the cursor. From row 2, column 5 to row
// 4, column 5, two calls each give the next-row key. The keys come from the game's state, not from
// fixed arrows.
std::string MovePlayer::SteerTo(Square goal) {
    const GameState& s = game_->state;
    const int rows = goal.row - s.CursorRow;
    const int columns = goal.column - s.CursorCol;
    const bool row_first = rows != 0 && (columns == 0 || OneIn(2));
    if (row_first) return ExtendedKey(rows < 0 ? s.PrevRowKey.at(0) : s.NextRowKey.at(0));
    return ExtendedKey(columns < 0 ? s.PrevColKey.at(0) : s.NextColKey.at(0));
}

}  // namespace chess
