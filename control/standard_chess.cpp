/*
 * Turns a game state into a Position, lists the moves standard chess allows from it, and writes
 * moves and positions as SAN and FEN. PseudoMoves proposes moves by movement alone; LegalMoves
 * plays each one on a copy through Apply and drops those that leave the mover's King attacked.
 * WhyForbidden runs the same tests on a single move to name the rule it breaks, and San uses both
 * LegalMoves and Apply to tell pieces apart and mark check or mate. Nothing here is shared or
 * changed in place: Apply returns a new Position, and the side to move is read from the Position
 * passed in.
 */
#include "control/standard_chess.h"

#include <algorithm>
#include <cstdlib>

namespace chess {

namespace {

struct Step {
    int rows;
    int columns;
};

// For each step the table also holds its opposite, so Attacked can walk outward from a square and
// find the pieces that could step onto it.
constexpr std::array<Step, 8> kKnightSteps{
    {{1, -2}, {2, -1}, {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}}};
constexpr std::array<Step, 8> kKingSteps{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
constexpr std::array<Step, 4> kRookSteps{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
constexpr std::array<Step, 4> kBishopSteps{{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};
// Each kind becomes a move of its own, so a pawn with one way to the far row yields four moves.
constexpr std::array<int, 4> kPromotions{Queen, Knight, Bishop, Rook};

// Cells are indexed without a bounds check, so a computed square has to pass here before KindAt or
// SideAt reads it.
bool OnBoard(int row, int column) {
    return row >= 1 && row <= 8 && column >= 1 && column <= 8;
}

// White's pawns go toward row 1, Black's toward row 8.
int Forward(int side) {
    return side == WhiteCode ? -1 : 1;
}
int HomeRow(int side) {
    return side == WhiteCode ? 8 : 1;
}
int PawnRow(int side) {
    return side == WhiteCode ? 7 : 2;
}

// The castling right of `side` toward the Rook of column 1 or 8.
int RightOf(int side, bool toward_1) {
    if (side == WhiteCode) return toward_1 ? kWhiteToward1 : kWhiteToward8;
    return toward_1 ? kBlackToward1 : kBlackToward8;
}

// Needs the position before the move, while the King is still on its from square. An ordinary King
// step changes the column by at most one, so a difference of two can only be castling.
bool IsCastling(const Position& position, const ChessMove& move) {
    return position.KindAt(move.from) == King && move.from.row == move.to.row &&
           std::abs(move.to.column - move.from.column) == 2;
}

// The square a castling King crosses.
Square Crossed(const ChessMove& move) {
    // The midpoint of the King's path: from column 4 to 2 it is column 3, from 4 to 6 it is column
    // 5.
    return {move.from.row, (move.from.column + move.to.column) / 2};
}

void AddPawnMove(std::vector<ChessMove>& moves, Square from, Square to, int side) {
    // The far row is the other side's home row: row 1 for White, row 8 for Black. Promotion stays
    // 0 everywhere else, and moves are compared with it included.
    if (to.row == HomeRow(OtherSide(side))) {
        for (const int kind : kPromotions)
            moves.push_back({from, to, kind});
    } else {
        moves.push_back({from, to, 0});
    }
}

// Every move of the side to move by the pieces' movement alone: castling
// needs its right, its Rook and empty squares between, not yet safety.
std::vector<ChessMove> PseudoMoves(const Position& p) {
    std::vector<ChessMove> moves;
    const int side = p.side_to_move;
    // True for an empty square or an enemy piece. The board test comes first because SideAt would
    // index past the array for row or column 9.
    const auto open = [&](int row, int column) {
        return OnBoard(row, column) && p.SideAt({row, column}) != side;
    };
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const Square from{row, column};
            if (p.SideAt(from) != side) continue;
            const int kind = p.KindAt(from);
            if (kind == Pawn) {
                const int ahead = row + Forward(side);
                // A pawn standing on its far row has nothing ahead; for Black that would be row 9,
                // outside the cells.
                if (!OnBoard(ahead, column)) continue;
                if (p.KindAt({ahead, column}) == 0) {
                    AddPawnMove(moves, from, {ahead, column}, side);
                    const int two = ahead + Forward(side);
                    // Nested in the test of the first square, so a pawn cannot jump over a piece.
                    // From rows 7 and 2 the second square is always on the board.
                    if (row == PawnRow(side) && p.KindAt({two, column}) == 0) {
                        moves.push_back({from, {two, column}, 0});
                    }
                }
                for (const int c : {column + 1, column - 1}) {
                    if (!OnBoard(ahead, c)) continue;
                    const Square to{ahead, c};
                    // The passed square is empty, so it needs its own test beside the enemy piece.
                    // Apply later recognizes en passant by this diagonal step onto an empty
                    // square.
                    if (p.SideAt(to) == OtherSide(side) || p.passed == to) {
                        AddPawnMove(moves, from, to, side);
                    }
                }
            } else if (kind == Knight || kind == King) {
                for (const Step step : kind == Knight ? kKnightSteps : kKingSteps) {
                    if (open(row + step.rows, column + step.columns)) {
                        moves.push_back({from, {row + step.rows, column + step.columns}, 0});
                    }
                }
            } else {
                // A Queen takes both tables, a Rook or Bishop one.
                std::vector<Step> steps;
                if (kind == Rook || kind == Queen)
                    steps.insert(steps.end(), kRookSteps.begin(), kRookSteps.end());
                if (kind == Bishop || kind == Queen)
                    steps.insert(steps.end(), kBishopSteps.begin(), kBishopSteps.end());
                for (const Step step : steps) {
                    for (int k = 1; k <= 7; ++k) {
                        const int r = row + k * step.rows;
                        const int c = column + k * step.columns;
                        if (!open(r, c)) break;
                        moves.push_back({from, {r, c}, 0});
                        // An enemy piece may be taken but not passed, so its square is added
                        // before the slide stops. A piece of the mover's own side stops it one
                        // line earlier, with no move added.
                        if (p.KindAt({r, c}) != 0) break;
                    }
                }
            }
        }
    }
    // Castling, from the King's start square.
    const int home = HomeRow(side);
    // The right alone is not trusted to mean that King and Rook are in place, since a Position can
    // be filled in by hand through its public fields.
    if (p.SideAt({home, 4}) == side && p.KindAt({home, 4}) == King) {
        const auto empty = [&](std::initializer_list<int> columns) {
            return std::all_of(columns.begin(), columns.end(), [&](int c) {
                return p.KindAt({home, c}) == 0;
            });
        };
        const auto rook = [&](int c) {
            return p.SideAt({home, c}) == side && p.KindAt({home, c}) == Rook;
        };
        if (p.castling[RightOf(side, true)] && rook(1) && empty({3, 2})) {
            moves.push_back({{home, 4}, {home, 2}, 0});
        }
        // Column 7 must be empty for the Rook to pass, though the King never crosses it; an attack
        // on that square does not prevent castling.
        if (p.castling[RightOf(side, false)] && rook(8) && empty({5, 6, 7})) {
            moves.push_back({{home, 4}, {home, 6}, 0});
        }
    }
    return moves;
}

}  // namespace

int Position::KindAt(Square s) const {
    return std::abs(cells[s.row][s.column]);
}

int Position::SideAt(Square s) const {
    const int cell = cells[s.row][s.column];
    if (cell == 0) return EmptyCode;
    return cell > 0 ? WhiteCode : BlackCode;
}

void Position::Put(Square s, int side, int kind) {
    // The sign carries the side and the magnitude the kind, which is what KindAt and SideAt take
    // apart again.
    cells[s.row][s.column] = static_cast<std::int8_t>(side == WhiteCode ? kind : -kind);
}

int OtherSide(int side) {
    return side == WhiteCode ? BlackCode : WhiteCode;
}

Position StartPosition() {
    Position p;
    // Indexed by column, with a filler at 0. The King on column 4 and the Queen on column 5 give
    // the mirrored board.
    constexpr std::array<int, 9> kBackRow{0,     Rook,   Knight, Bishop, King,
                                          Queen, Bishop, Knight, Rook};
    for (int column = 1; column <= 8; ++column) {
        p.Put({1, column}, BlackCode, kBackRow[column]);
        p.Put({2, column}, BlackCode, Pawn);
        p.Put({7, column}, WhiteCode, Pawn);
        p.Put({8, column}, WhiteCode, kBackRow[column]);
    }
    p.castling = {true, true, true, true};
    return p;
}

Position PositionOf(const GameState& state) {
    Position p;
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            for (const int side : {BlackCode, WhiteCode}) {
                const auto& piece = state.Pieces(side)[kind][instance];
                // Pieces out of play or with coordinates off the board are skipped, which also
                // keeps Put inside the array.
                if (piece[Alive] == AliveValue && OnBoard(piece[Row], piece[Column])) {
                    p.Put({piece[Row], piece[Column]}, side, kind);
                }
            }
        }
    }
    // Any value other than BlackCode counts as White. The passed square stays empty here, so en
    // passant is found only in positions reached through Apply.
    p.side_to_move = state.SideToMove == BlackCode ? BlackCode : WhiteCode;
    const auto stands = [&p](int side, int column, int kind) {
        const Square s{HomeRow(side), column};
        return p.SideAt(s) == side && p.KindAt(s) == kind;
    };
    const auto right = [&](int flag, int side, int rook_column) {
        // The flag is not enough by itself: both pieces must also stand on their start squares, so
        // Fen does not claim a right the board contradicts.
        return flag == CastleOpenValue && stands(side, 4, King) && stands(side, rook_column, Rook);
    };
    p.castling[kWhiteToward1] = right(state.CastleLostWhite1, WhiteCode, 1);
    p.castling[kWhiteToward8] = right(state.CastleLostWhite8, WhiteCode, 8);
    p.castling[kBlackToward1] = right(state.CastleLostBlack1, BlackCode, 1);
    p.castling[kBlackToward8] = right(state.CastleLostBlack8, BlackCode, 8);
    return p;
}

bool Attacked(const Position& p, Square square, int by_side) {
    const auto holds = [&](int row, int column, int kind) {
        return OnBoard(row, column) && p.SideAt({row, column}) == by_side &&
               p.KindAt({row, column}) == kind;
    };
    // A pawn attacks the squares diagonally ahead of it.
    const int pawn_row = square.row - Forward(by_side);
    // Looks backward from the target: a White pawn on row 7 attacks row 6, so for a square on row
    // 6 the row searched is 6 - (-1) = 7.
    if (holds(pawn_row, square.column - 1, Pawn) || holds(pawn_row, square.column + 1, Pawn)) {
        return true;
    }
    for (const Step step : kKnightSteps) {
        if (holds(square.row + step.rows, square.column + step.columns, Knight)) return true;
    }
    for (const Step step : kKingSteps) {
        if (holds(square.row + step.rows, square.column + step.columns, King)) return true;
    }
    // Along each line only the first piece met counts: a Rook or Queen of the attacking side
    // attacks the square, and anything else shields it from what stands behind.
    const auto slides = [&](const std::array<Step, 4>& steps, int kind) {
        for (const Step step : steps) {
            for (int k = 1; k <= 7; ++k) {
                const int r = square.row + k * step.rows;
                const int c = square.column + k * step.columns;
                if (!OnBoard(r, c)) break;
                if (p.KindAt({r, c}) == 0) continue;
                if (holds(r, c, kind) || holds(r, c, Queen)) return true;
                break;
            }
        }
        return false;
    };
    return slides(kRookSteps, Rook) || slides(kBishopSteps, Bishop);
}

bool InCheck(const Position& p, int side) {
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            if (p.SideAt({row, column}) == side && p.KindAt({row, column}) == King &&
                Attacked(p, {row, column}, OtherSide(side))) {
                return true;
            }
        }
    }
    return false;
}

Position Apply(const Position& p, const ChessMove& move) {
    const int side = p.side_to_move;
    const int kind = p.KindAt(move.from);
    bool capture = p.KindAt(move.to) != 0;
    Position next = p;
    // En passant lasts for one reply, so the old passed square goes before a new one may be set
    // below.
    next.passed.reset();
    // The pawn taken stands beside the mover, not on the target square: a White pawn going from
    // (4, 4) to (3, 5) removes the pawn on (4, 5).
    if (kind == Pawn && move.from.column != move.to.column && p.KindAt(move.to) == 0) {
        next.Clear({move.from.row, move.to.column});  // en passant
        capture = true;
    }
    next.Clear(move.from);
    next.Put(move.to, side, move.promotion != 0 ? move.promotion : kind);
    if (IsCastling(p, move)) {
        // The Rook lands on the square the King crossed: from column 1 to 3, or from column 8 to
        // 5.
        const bool toward_1 = move.to.column < move.from.column;
        next.Clear({move.from.row, toward_1 ? 1 : 8});
        next.Put({move.from.row, move.from.column + (toward_1 ? -1 : 1)}, side, Rook);
    }
    if (kind == King) {
        next.castling[RightOf(side, true)] = false;
        next.castling[RightOf(side, false)] = false;
    }
    // Both ends are checked because a right is lost when the Rook leaves its corner and also when
    // it is taken there; otherwise another Rook arriving later could castle.
    for (const Square s : {move.from, move.to}) {
        if (s == Square{8, 1}) next.castling[kWhiteToward1] = false;
        if (s == Square{8, 8}) next.castling[kWhiteToward8] = false;
        if (s == Square{1, 1}) next.castling[kBlackToward1] = false;
        if (s == Square{1, 8}) next.castling[kBlackToward8] = false;
    }
    if (kind == Pawn && std::abs(move.to.row - move.from.row) == 2) {
        // The square between the two rows: a White pawn from row 7 to row 5 leaves row 6 as
        // passed.
        next.passed = Square{move.from.row + Forward(side), move.from.column};
    }
    next.halfmove_clock = kind == Pawn || capture ? 0 : p.halfmove_clock + 1;
    if (side == BlackCode) ++next.fullmove_number;
    next.side_to_move = OtherSide(side);
    return next;
}

std::vector<ChessMove> LegalMoves(const Position& p) {
    std::vector<ChessMove> legal;
    const int side = p.side_to_move;
    for (const ChessMove& move : PseudoMoves(p)) {
        // Only the start and crossed squares are tested here; the King's landing square is covered
        // by the InCheck after Apply, as for any other move.
        if (IsCastling(p, move) &&
            (InCheck(p, side) || Attacked(p, Crossed(move), OtherSide(side)))) {
            continue;
        }
        if (!InCheck(Apply(p, move), side)) legal.push_back(move);
    }
    return legal;
}

Forbidden WhyForbidden(const Position& p, const ChessMove& move) {
    const int side = p.side_to_move;
    if (!OnBoard(move.from.row, move.from.column) || !OnBoard(move.to.row, move.to.column) ||
        p.SideAt(move.from) != side) {
        return Forbidden::kNoSuchMove;
    }
    // Tested before the move list, because PseudoMoves treats a King like any other piece to take.
    if (p.SideAt(move.to) == OtherSide(side) && p.KindAt(move.to) == King) {
        return Forbidden::kTakesKing;
    }
    const std::vector<ChessMove> pseudo = PseudoMoves(p);
    // The comparison includes the promotion kind, so a pawn move to the far row with promotion 0
    // is not found.
    if (std::find(pseudo.begin(), pseudo.end(), move) == pseudo.end()) {
        return Forbidden::kNoSuchMove;
    }
    // These tests mirror those in LegalMoves; a rule changed in one place has to change in the
    // other.
    if (IsCastling(p, move)) {
        if (InCheck(p, side)) return Forbidden::kCastlesOutOfCheck;
        if (Attacked(p, Crossed(move), OtherSide(side))) return Forbidden::kCastlesThroughAttack;
    }
    if (InCheck(Apply(p, move), side)) return Forbidden::kLeavesKingAttacked;
    return Forbidden::kNone;
}

std::string SquareName(Square square) {
    std::string name;
    // Needs a square on the board. (1, 8) gives index 7, 'a', and 9 - 1 = 8, so "a8".
    name += "hgfedcba"[square.column - 1];
    name += static_cast<char>('0' + 9 - square.row);
    return name;
}

char PieceLetter(int kind) {
    switch (kind) {
        case King:
            return 'K';
        case Queen:
            return 'Q';
        case Knight:
            return 'N';
        case Bishop:
            return 'B';
        case Rook:
            return 'R';
        default:
            return 'P';
    }
}

std::string San(const Position& p, const ChessMove& move) {
    const int kind = p.KindAt(move.from);
    std::string san;
    if (IsCastling(p, move)) {
        san = move.to.column < move.from.column ? "O-O" : "O-O-O";
    } else {
        // A pawn changes column only when it takes, so this also catches en passant, where the
        // target square is empty.
        const bool capture =
            p.KindAt(move.to) != 0 || (kind == Pawn && move.from.column != move.to.column);
        const std::string from = SquareName(move.from);
        if (kind == Pawn) {
            if (capture) san = from.substr(0, 1) + "x";
        } else {
            san = PieceLetter(kind);
            // Told apart from the other pieces of its kind that may go there:
            // by its file, else its rank, else both.
            bool other = false;
            bool same_file = false;
            bool same_rank = false;
            // Legal moves are used, so a pinned piece that cannot really go there does not force a
            // longer name.
            for (const ChessMove& legal : LegalMoves(p)) {
                if (legal.to != move.to || legal.from == move.from || p.KindAt(legal.from) != kind)
                    continue;
                other = true;
                same_file = same_file || legal.from.column == move.from.column;
                same_rank = same_rank || legal.from.row == move.from.row;
            }
            // Rooks on a1 and h1 that can both reach d1 differ by file, giving "Rad1"; Rooks on a1
            // and a5 that can both reach a3 share it, giving "R1a3".
            if (other && !same_file) {
                san += from[0];
            } else if (other && !same_rank) {
                san += from[1];
            } else if (other) {
                san += from;
            }
            if (capture) san += 'x';
        }
        san += SquareName(move.to);
        if (move.promotion != 0) {
            san += '=';
            san += PieceLetter(move.promotion);
        }
    }
    const Position next = Apply(p, move);
    // After Apply the side to move is the opponent. The search for replies runs only when there is
    // check, so a stalemate gets no mark.
    if (InCheck(next, next.side_to_move)) san += LegalMoves(next).empty() ? '#' : '+';
    return san;
}

std::string Fen(const Position& p) {
    std::string fen;
    // Rank 8 (row 1) first, each from file a (column 8) to file h.
    for (int row = 1; row <= 8; ++row) {
        int empty = 0;
        for (int column = 8; column >= 1; --column) {
            const int kind = p.KindAt({row, column});
            if (kind == 0) {
                ++empty;
                continue;
            }
            // A run of empty squares is written as one digit before the next piece or at the row's
            // end: a lone White pawn on column 4 gives "4P3".
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = PieceLetter(kind);
            fen += p.SideAt({row, column}) == WhiteCode ? letter
                                                        : static_cast<char>(letter - 'A' + 'a');
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (row < 8) fen += '/';
    }
    fen += p.side_to_move == WhiteCode ? " w " : " b ";
    std::string rights;
    // Column 1 is the h file, so the rights toward it are the king side's K and k.
    if (p.castling[kWhiteToward1]) rights += 'K';
    if (p.castling[kWhiteToward8]) rights += 'Q';
    if (p.castling[kBlackToward1]) rights += 'k';
    if (p.castling[kBlackToward8]) rights += 'q';
    fen += rights.empty() ? "-" : rights;
    fen += " - " + std::to_string(p.halfmove_clock) + " " + std::to_string(p.fullmove_number);
    return fen;
}

}  // namespace chess
