// The record of a game as played: its moves, captures, castlings and
// promotions, read off the game's own state as it goes. The record only
// looks on: whoever runs the game tells it the state before each key and
// the state after it, and it compares the piece tables. A move is a turn
// passed; a promotion is complete once its letter has been taken.
#pragma once

#include <optional>
#include <vector>

#include "control/standard_chess.h"
#include "model/game_state.h"

namespace chess {

struct RecordedMove {
    int side = WhiteCode;
    int kind = 0;  // the piece moved; Pawn for a promotion
    Square from;
    Square to;
    int captured = 0;   // the kind taken on `to`, 0 for none
    int castling = 0;   // 1 or 8: the King castled toward that column's Rook
    int promotion = 0;  // what the pawn became (Queen, Knight, Bishop, Rook)

    ChessMove chess() const { return {from, to, promotion}; }
    bool operator==(const RecordedMove&) const = default;
};

class GameRecord {
public:
    GameRecord() : position_(StartPosition()) {}

    // The game as it waited for a key and as it waits after handling it (or
    // stands when it is left). Keys that change nothing may be left out.
    void Observe(const GameState& before, const GameState& after);
    // The same for a game seen at each of its waits in turn: the first state
    // is the start, each next one the state after the key handled since.
    void Follow(const GameState& state);

    // The complete moves, in order.
    const std::vector<RecordedMove>& moves() const { return moves_; }
    // A pawn put down on the far row whose letter is still awaited: the move
    // so far (its promotion 0).
    const std::optional<RecordedMove>& pending() const { return pending_; }
    // The position after the last complete move as the game holds it, with
    // standard chess's move counts over the moves so far.
    const Position& position() const { return position_; }

private:
    // What the record looks at in a state.
    struct Seen {
        PieceTable white{};
        PieceTable black{};
        int side_to_move = WhiteCode;
        int cursor_row = 0;
        int cursor_column = 0;
        int castle_lost[4]{};  // White 1, White 8, Black 1, Black 8
        bool operator==(const Seen&) const = default;
        const PieceTable& Pieces(int side) const { return side == BlackCode ? black : white; }
    };
    static Seen SeenOf(const GameState& state);
    static Position PositionOf(const Seen& seen);
    void Compare(const Seen& before, const Seen& after);
    void Complete(const RecordedMove& move, const Seen& after);

    std::vector<RecordedMove> moves_;
    std::optional<RecordedMove> pending_;
    Position position_;
    std::optional<Seen> last_;
};

}  // namespace chess
