// Standard chess around the game, for what other chess programs read: the
// board as drawn is standard chess seen in a mirror (the Kings start on
// column 4, the Queens on column 5), so column c is the file
// "hgfedcba"[c - 1] and row r the rank 9 - r, and castling toward column 1
// is the king side's. The game's own rules know no check and no en passant;
// this file knows both, to say which of the game's moves standard chess
// allows and how a reader would write them. Squares here are the game's
// (row, column); only the names are chess's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace chess {

struct Square {
    int row = 0;
    int column = 0;
    bool operator==(const Square&) const = default;
};

// The four castling rights, named as the game's flags are.
enum CastlingRight { kWhiteToward1 = 0, kWhiteToward8 = 1, kBlackToward1 = 2, kBlackToward8 = 3 };

struct Position {
    // [row][column], 1..8 (index 0 unused): 0 for an empty square, the kind
    // (Pawn..Rook) for a White piece, minus the kind for a Black one.
    std::array<std::array<std::int8_t, 9>, 9> cells{};
    int side_to_move = WhiteCode;
    std::array<bool, 4> castling{};
    // The square a pawn's double step passed on the move before, where a
    // standard pawn could take it en passant (the game has no en passant,
    // so the FEN says "-"; a mate is still judged with it).
    std::optional<Square> passed;
    int halfmove_clock = 0;
    int fullmove_number = 1;

    int KindAt(Square s) const;
    // WhiteCode, BlackCode, or EmptyCode for an empty square.
    int SideAt(Square s) const;
    void Put(Square s, int side, int kind);
    void Clear(Square s) { cells[s.row][s.column] = 0; }
    bool operator==(const Position&) const = default;
};

// A move of the side to move. A King's move of two columns castles; a pawn's
// diagonal step onto the passed square takes en passant.
struct ChessMove {
    Square from;
    Square to;
    int promotion = 0;  // Queen, Knight, Bishop or Rook when a pawn reaches the far row
    bool operator==(const ChessMove&) const = default;
};

// The start of every game, White to move.
Position StartPosition();

// A game's state as a position: the pieces in play, the side to move, and
// each castling right while the game's flag keeps it open and its King and
// Rook stand on their squares. The move counts are left at 0 and 1.
Position PositionOf(const GameState& state);

int OtherSide(int side);
bool Attacked(const Position& position, Square square, int by_side);
// Whether a King of `side` stands attacked (false for a side with none).
bool InCheck(const Position& position, int side);
// The moves standard chess allows the side to move.
std::vector<ChessMove> LegalMoves(const Position& position);
// The position after a move of the side to move: castling brings the Rook,
// en passant takes the pawn passed, the rights, the counts and the passed
// square follow.
Position Apply(const Position& position, const ChessMove& move);

// Why standard chess forbids a move of the side to move, or nothing.
enum class Forbidden {
    kNone,
    kTakesKing,             // the move takes a King
    kCastlesOutOfCheck,     // castling while the King is attacked
    kCastlesThroughAttack,  // castling across an attacked square
    kLeavesKingAttacked,    // the mover's King attacked after it
    kNoSuchMove,            // no move of standard chess at all
};
Forbidden WhyForbidden(const Position& position, const ChessMove& move);

// "e2" for the game's square (7, 4).
std::string SquareName(Square square);
// The letter of a kind in SAN and FEN (upper case): K Q N B R, P for a pawn.
char PieceLetter(int kind);
// The move in SAN, with "+" or "#" when it checks or mates.
std::string San(const Position& position, const ChessMove& move);
// The position's FEN: castling rights as the position holds them, en passant
// always "-".
std::string Fen(const Position& position);

}  // namespace chess
