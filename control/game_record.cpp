/*
 * Works out the moves of a game by comparing snapshots of its piece tables. Observe is given both
 * states, while Follow keeps the earlier one in last_; both rely on Compare, which sorts the
 * changed pieces into a plain move, a castling or a promotion. A pawn awaiting its letter is held
 * in pending_, and until it is resolved Compare looks only for the new piece. Complete appends the
 * move and carries position_ forward. Observe leaves last_ alone, so using it together with Follow
 * on one game can record a move twice.
 */
#include "control/game_record.h"

#include <cstdlib>

namespace chess {

namespace {

struct Change {
    int kind = 0;
    Square from;  // where it stood before (0, 0 for a piece made)
    Square to;    // where it stands after (0, 0 for a piece gone)
};

bool InPlay(const std::array<int, 3>& piece) {
    return piece[Alive] == AliveValue;
}

Square SquareOf(const std::array<int, 3>& piece) {
    return {piece[Row], piece[Column]};
}

}  // namespace

GameRecord::Seen GameRecord::SeenOf(const GameState& state) {
    Seen seen;
    seen.white = state.WhitePieces;
    seen.black = state.BlackPieces;
    seen.side_to_move = state.SideToMove;
    seen.cursor_row = state.CursorRow;
    seen.cursor_column = state.CursorCol;
    seen.castle_lost[0] = state.CastleLostWhite1;
    seen.castle_lost[1] = state.CastleLostWhite8;
    seen.castle_lost[2] = state.CastleLostBlack1;
    seen.castle_lost[3] = state.CastleLostBlack8;
    return seen;
}

// The scratch state gets only the tables, the turn and the castling flags; the move counts are
// left to the caller.
Position GameRecord::PositionOf(const Seen& seen) {
    GameState state;
    state.WhitePieces = seen.white;
    state.BlackPieces = seen.black;
    state.SideToMove = seen.side_to_move;
    state.CastleLostWhite1 = seen.castle_lost[0];
    state.CastleLostWhite8 = seen.castle_lost[1];
    state.CastleLostBlack1 = seen.castle_lost[2];
    state.CastleLostBlack8 = seen.castle_lost[3];
    // Qualified because the member of the same name hides the namespace's function.
    return chess::PositionOf(state);
}

void GameRecord::Observe(const GameState& before, const GameState& after) {
    Compare(SeenOf(before), SeenOf(after));
}

void GameRecord::Follow(const GameState& state) {
    // Most keys change no piece and pass no turn: nothing is copied for them.
    if (last_ && last_->side_to_move == state.SideToMove && last_->white == state.WhitePieces &&
        last_->black == state.BlackPieces) {
        // last_ may keep an old cursor this way, but Compare takes the cursor from the later state
        // alone.
        return;
    }
    Seen seen = SeenOf(state);
    if (!last_) {
        // The first state seen replaces the standard start, unless Observe has already recorded
        // something.
        if (moves_.empty() && !pending_) {
            position_ = PositionOf(seen);
            position_.halfmove_clock = 0;
            position_.fullmove_number = 1;
        }
    } else if (!(*last_ == seen)) {
        Compare(*last_, seen);
    }
    last_ = std::move(seen);
}

void GameRecord::Compare(const Seen& before, const Seen& after) {
    if (pending_) {
        // The promotion's letter taken: the new piece stands on the square.
        const PieceTable& mine_before = before.Pieces(pending_->side);
        const PieceTable& mine_after = after.Pieces(pending_->side);
        // Until a piece of one of these kinds comes into play, the pending move stays as it is.
        for (int kind = Queen; kind <= Rook; ++kind) {
            for (int instance = 1; instance <= InstanceCount; ++instance) {
                if (!InPlay(mine_before[kind][instance]) && InPlay(mine_after[kind][instance])) {
                    RecordedMove move = *pending_;
                    move.promotion = kind;
                    pending_.reset();
                    Complete(move, after);
                    return;
                }
            }
        }
        return;
    }
    // Only a move passes the turn.
    if (before.side_to_move == after.side_to_move) return;
    const int side = before.side_to_move;
    const PieceTable& mine_before = before.Pieces(side);
    const PieceTable& mine_after = after.Pieces(side);
    std::vector<Change> moved;
    std::optional<Change> gone;
    std::optional<Change> made;
    // A kind and instance name the same piece in both tables, so each entry is compared with
    // itself. Castling shows as two moved pieces, a promotion still awaiting its letter as a lost
    // pawn and nothing made.
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            const auto& was = mine_before[kind][instance];
            const auto& is = mine_after[kind][instance];
            if (InPlay(was) && InPlay(is) && SquareOf(was) != SquareOf(is)) {
                moved.push_back({kind, SquareOf(was), SquareOf(is)});
            } else if (InPlay(was) && !InPlay(is)) {
                gone = Change{kind, SquareOf(was), {}};
            } else if (!InPlay(was) && InPlay(is)) {
                made = Change{kind, {}, SquareOf(is)};
            }
        }
    }
    RecordedMove move;
    move.side = side;
    const Change* king = nullptr;
    for (const Change& change : moved) {
        if (change.kind == King) king = &change;
    }
    if (king != nullptr && moved.size() == 2 &&
        std::abs(king->to.column - king->from.column) == 2) {
        move.kind = King;
        move.from = king->from;
        move.to = king->to;
        // A King going from column 5 to 7 gives 8, from 5 to 3 gives 1. The Rook's own step is not
        // recorded.
        move.castling = king->to.column < king->from.column ? 1 : 8;
    } else if (moved.size() == 1) {
        move.kind = moved[0].kind;
        move.from = moved[0].from;
        move.to = moved[0].to;
    } else if (moved.empty() && gone && gone->kind == Pawn) {
        // A pawn on the far row: it leaves the table until its letter comes.
        move.kind = Pawn;
        move.from = gone->from;
        if (made) {
            move.to = made->to;
            move.promotion = made->kind;
        } else {
            // With the pawn gone and no piece made, no entry of the table names the arrival
            // square, so the cursor that put the pawn down supplies it.
            move.to = {after.cursor_row, after.cursor_column};
        }
    } else {
        return;  // no move the game makes
    }
    // What stood on the square it came to.
    const PieceTable& theirs_before = before.Pieces(OtherSide(side));
    const PieceTable& theirs_after = after.Pieces(OtherSide(side));
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            const auto& was = theirs_before[kind][instance];
            // The earlier square is compared, since a captured piece may be parked elsewhere in
            // the later table.
            if (InPlay(was) && !InPlay(theirs_after[kind][instance]) && SquareOf(was) == move.to) {
                move.captured = kind;
            }
        }
    }
    if (move.kind == Pawn && move.promotion == 0 && (move.to.row == 1 || move.to.row == 8)) {
        pending_ = move;
        return;
    }
    Complete(move, after);
}

void GameRecord::Complete(const RecordedMove& move, const Seen& after) {
    Position next = PositionOf(after);
    // The counts build on the old position_, so it is replaced only after they are read. A Knight
    // move without a capture takes the clock from 6 to 7; a pawn move or a capture sets it to 0.
    next.halfmove_clock =
        move.kind == Pawn || move.captured != 0 ? 0 : position_.halfmove_clock + 1;
    next.fullmove_number = position_.fullmove_number + (move.side == BlackCode ? 1 : 0);
    if (move.kind == Pawn && std::abs(move.to.row - move.from.row) == 2) {
        // A pawn going from row 2 to row 4 passed row (2 + 4) / 2 = 3.
        next.passed = Square{(move.from.row + move.to.row) / 2, move.from.column};
    }
    position_ = next;
    moves_.push_back(move);
}

}  // namespace chess
