/*
 * Puts the game into words for a listener: what a key did, what the game waits for, and the
 * answers to questions about the board. SpeechForKey compares the state before a key with the
 * state after it, steered by the phase the key was read in; SpeechForWait, SpeechForPosition and
 * SpeechForQuestion describe a single state. The texts are built from the square map, the cursor,
 * the selection and the target slots, through shared helpers that name squares and pieces. Nothing
 * here alters the state, and an empty string means there is nothing to say.
 */
#include "control/speech.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/keys.h"

namespace chess {

namespace {

// These four letters are the ones IsPromotionLetter in control/runner.cpp accepts, so the two must
// change together. Knight is H here, though the question key for knights is N.
constexpr char kPromotionPrompt[] = "choose Q queen, H knight, E bishop or F rook";
constexpr char kExitPrompt[] = "leave the game? Esc to leave, any other key to stay";
// Written by hand, so a key added to IsQuestionKey or MainKey has to be added here too.
constexpr char kKeysHelp[] =
    "keys: arrows move the cursor, or a file letter and a rank digit go to a square; Space "
    "picks up and puts down; Esc puts back, or leaves; F1 turns the board; F2 shows targets; "
    "F3 says the position; o the square, l the last move, t whose turn, m where the piece may "
    "go, K Q R B N P where kings, queens, rooks, bishops, knights, pawns stand, r the rank, "
    "v the file; any key stops the words";

// Rows and columns count from 1. Callers use this before indexing with values that may lie outside
// the board.
bool OnBoard(int row, int column) {
    return row >= 1 && row <= 8 && column >= 1 && column <= 8;
}

std::string SideName(int side) {
    return side == BlackCode ? "black" : "white";
}

std::string KindName(int kind) {
    switch (kind) {
        case Pawn:
            return "pawn";
        case King:
            return "king";
        case Queen:
            return "queen";
        case Knight:
            return "knight";
        case Bishop:
            return "bishop";
        case Rook:
            return "rook";
        default:
            return "piece";
    }
}

bool HoldsPiece(const GameState& state, int row, int column) {
    // This must come first: callers pass squares worked out by arithmetic, and the map is read
    // only for squares on the board.
    if (!OnBoard(row, column)) return false;
    const int side = state.BoardMap.at(row, column, PlaneSide);
    const int kind = state.BoardMap.at(row, column, PlaneKind);
    // Both planes must hold a valid code. The range test relies on the codes of all six kinds
    // lying from Pawn to Rook.
    return (side == WhiteCode || side == BlackCode) && kind >= Pawn && kind <= Rook;
}

// "white king", from the square map.
std::string PieceOn(const GameState& state, int row, int column) {
    // Does not check that a piece is there: a square whose codes name no side and no kind would
    // read "white piece". Where the square may be empty, ask HoldsPiece first.
    return SideName(state.BoardMap.at(row, column, PlaneSide)) + " " +
           KindName(state.BoardMap.at(row, column, PlaneKind));
}

std::string SquareText(const GameState& state, int row, int column) {
    const std::string name = SquareName(row, column);
    if (!HoldsPiece(state, row, column)) return name + " empty";
    return name + " " + PieceOn(state, row, column);
}

// The target squares on the board, by name in alphabetical order (column
// by column, a to h, each from rank 1 up), each once.
std::vector<std::string> TargetNames(const GameState& state) {
    // Nine by nine, so that rows and columns 1..8 index it directly. Marking squares in a grid
    // both merges slots that repeat a square and yields the sorted order without a sort.
    std::array<std::array<bool, 9>, 9> target{};
    for (int i = 1; i <= TargetSlots; ++i) {
        if (OnBoard(state.TargetRows[i], state.TargetCols[i])) {
            target[static_cast<std::size_t>(state.TargetRows[i])]
                  [static_cast<std::size_t>(state.TargetCols[i])] = true;
        }
    }
    std::vector<std::string> names;
    for (int column = 1; column <= 8; ++column) {
        // Row 8 is rank 1, so counting rows down makes the ranks go up.
        for (int row = 8; row >= 1; --row) {
            if (target[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                names.push_back(SquareName(row, column));
        }
    }
    return names;
}

bool IsTarget(const GameState& state, int row, int column) {
    for (int i = 1; i <= TargetSlots; ++i) {
        if (state.TargetRows[i] == row && state.TargetCols[i] == column) return true;
    }
    return false;
}

bool IsArrow(const std::string& key) {
    return IsExtendedKey(key, kUpCode) || IsExtendedKey(key, kDownCode) ||
           IsExtendedKey(key, kLeftCode) || IsExtendedKey(key, kRightCode);
}

// F3, or '#', which the journal keeps as F3 (it has no token of its own).
bool IsF3(const std::string& key) {
    // F3's code is reached from F1's, as the function keys' codes follow one another.
    return IsExtendedKey(key, static_cast<char>(kF1Code + 2)) || key == "#";
}

std::string ToMove(const GameState& state) {
    return SideName(state.SideToMove) + " to move";
}

std::string PickedUp(const GameState& after) {
    // The square and the targets are read from the state after the key, since it is the pick-up
    // that fills them in.
    std::string text = PieceOn(after, after.FromRow, after.FromCol) + " picked up, ";
    const std::vector<std::string> targets = TargetNames(after);
    if (targets.empty()) return text + "no targets";
    text += "targets";
    for (const std::string& name : targets)
        text += " " + name;
    return text;
}

}  // namespace

// Works out the move by following the piece in hand, named by the Hover fields of `before`, into
// `after`. Squares and any captured piece come from `before`. The result is empty when no move was
// made, which PutDown turns into "put back".
std::string MoveWords(const GameState& before, const GameState& after) {
    const int side = before.HoverSide;
    const int kind = before.HoverKind;
    const int instance = before.HoverInstance;
    // The three codes index the piece table below, so they are checked before it is touched.
    if ((side != WhiteCode && side != BlackCode) || !IsPiece(kind, instance)) return {};
    const auto& moved = after.Pieces(side)[kind][instance];
    // Still alive on the square it was lifted from means it was put back. A piece no longer alive
    // afterwards counts as having moved.
    if (moved[Alive] == AliveValue && moved[Row] == before.FromRow &&
        moved[Column] == before.FromCol) {
        return {};
    }
    const int to_row = before.CursorRow;
    const int to_col = before.CursorCol;
    std::string text = KindName(kind) + " " + SquareName(before.FromRow, before.FromCol) + " to " +
                       SquareName(to_row, to_col);
    // The captured piece has to be looked up in `before`: afterwards the mover stands on that
    // square.
    if (HoldsPiece(before, to_row, to_col) &&
        before.BoardMap.at(to_row, to_col, PlaneSide) != side) {
        text += ", takes " + PieceOn(before, to_row, to_col);
    }
    // A King that crosses two columns is taken as castling, and the Rook's part is added only if
    // the map confirms it.
    if (kind == King && std::abs(to_col - before.FromCol) == 2) {
        // The Rook comes across to the King's other side.
        const bool toward_a = to_col < before.FromCol;
        // The distances fit a King that starts on column 4. Going to column 2, its Rook moves from
        // column 1 to 3; going to column 6, from column 8 to 5.
        const int rook_from = toward_a ? before.FromCol - 3 : before.FromCol + 4;
        const int rook_to = toward_a ? before.FromCol - 1 : before.FromCol + 1;
        const int row = before.FromRow;
        // Because HoldsPiece is asked first, a Rook column that falls off the board gives false
        // and the map is not read there.
        const bool was_there = HoldsPiece(before, row, rook_from) &&
                               before.BoardMap.at(row, rook_from, PlaneSide) == side &&
                               before.BoardMap.at(row, rook_from, PlaneKind) == Rook;
        // The Rook must have arrived and its old square must be empty; otherwise only the King's
        // move is said.
        const bool came = HoldsPiece(after, row, rook_to) &&
                          after.BoardMap.at(row, rook_to, PlaneSide) == side &&
                          after.BoardMap.at(row, rook_to, PlaneKind) == Rook &&
                          !HoldsPiece(after, row, rook_from);
        if (was_there && came) {
            text += ", rook " + SquareName(row, rook_from) + " to " + SquareName(row, rook_to);
        }
    }
    return text;
}

std::string PromotionWords(const GameState& after) {
    // The new piece is read from the map at the cursor, so this holds only while the cursor is
    // still on the promotion square, right after the letter was accepted.
    return KindName(after.BoardMap.at(after.CursorRow, after.CursorCol, PlaneKind)) + " on " +
           SquareName(after.CursorRow, after.CursorCol);
}

namespace {

// A put-down: the move it made, or "put back" when the piece stayed.
std::string PutDown(const GameState& before, const GameState& after, Phase after_phase) {
    const std::string text = MoveWords(before, after);
    if (text.empty()) return "put back";
    // The side to move is left out, as the move is not complete until the letter comes. Review in
    // control/review.cpp cuts this text at ", choose" to get the move alone, so the comma and the
    // prompt's first word must stay as they are.
    if (after_phase == Phase::Promotion) return text + ", " + kPromotionPrompt;
    return text + ", " + ToMove(after);
}

// The squares of `side`'s pieces of `kind`, in alphabetical order of their
// names (column by column, a to h, each from rank 1 up).
std::vector<std::string> SquaresOf(const GameState& state, int side, int kind) {
    std::vector<std::string> squares;
    for (int column = 1; column <= 8; ++column) {
        for (int row = 8; row >= 1; --row) {
            if (HoldsPiece(state, row, column) &&
                state.BoardMap.at(row, column, PlaneSide) == side &&
                state.BoardMap.at(row, column, PlaneKind) == kind) {
                squares.push_back(SquareName(row, column));
            }
        }
    }
    return squares;
}

// Where the pieces of `kind` stand, each side's: "white knights b1, g1;
// black knights b8, g8".
std::string WhereKind(const GameState& state, int kind) {
    std::string text;
    // Both sides are always named, so a side without such a piece is heard as "no black queen" and
    // not passed over in silence.
    for (const int side : {WhiteCode, BlackCode}) {
        const std::vector<std::string> squares = SquaresOf(state, side, kind);
        if (!text.empty()) text += "; ";
        if (squares.empty()) {
            text += "no " + SideName(side) + " " + KindName(kind);
            continue;
        }
        // A plain "s" is a correct plural for each name KindName returns.
        text += SideName(side) + " " + KindName(kind) + (squares.size() > 1 ? "s" : "");
        for (std::size_t i = 0; i < squares.size(); ++i)
            text += (i == 0 ? " " : ", ") + squares[i];
    }
    return text;
}

// The piece in hand, as "white knight g1", or nothing.
std::string InHand(const GameState& state) {
    // Callers take an empty result to mean that nothing is in hand; it also comes back when the
    // map shows no piece on the square the selection names.
    if (state.SelectionState != 1 || !HoldsPiece(state, state.FromRow, state.FromCol)) return {};
    return PieceOn(state, state.FromRow, state.FromCol) + " " +
           SquareName(state.FromRow, state.FromCol);
}

// The squares of a rank (row) from file a to h, or of a file (column) from
// rank 1 to 8, each with what stands on it.
std::string Line(const GameState& state, bool rank) {
    // Takes one character of a square's name: row 6 gives "a3" and so rank 3, column 4 gives "d1"
    // and so file d. The cursor must be on the board, or the character would come from "off the
    // board".
    std::string text = rank ? "rank " + std::string(1, SquareName(state.CursorRow, 1)[1])
                            : "file " + std::string(1, SquareName(8, state.CursorCol)[0]);
    for (int i = 1; i <= 8; ++i) {
        text += i == 1 ? ": " : ", ";
        text += rank ? SquareText(state, state.CursorRow, i)
                     : SquareText(state, 9 - i, state.CursorCol);
    }
    return text;
}

int KindOfLetter(char letter) {
    switch (letter) {
        case 'K':
            return King;
        case 'Q':
            return Queen;
        case 'R':
            return Rook;
        case 'B':
            return Bishop;
        case 'N':
            return Knight;
        case 'P':
            return Pawn;
        default:
            // 0 tells SpeechForQuestion that the letter names no kind, so no kind may have the
            // code 0.
            return 0;
    }
}

bool IsLowerCase(const std::string& key) {
    return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z';
}

std::string MainKey(const GameState& before, const std::string& key, const GameState& after,
                    Phase after_phase, std::string_view last_move) {
    // Questions are answered from `after` alone.
    if (key.size() == 1 && IsQuestionKey(key[0]))
        return SpeechForQuestion(after, key[0], last_move);
    if (IsArrow(key)) {
        std::string text = SquareText(after, after.CursorRow, after.CursorCol);
        if (after.SelectionState == 1 && IsTarget(after, after.CursorRow, after.CursorCol)) {
            text += ", target";
        }
        // Only the board's edge keeps an arrow from moving the cursor.
        if (after.CursorRow == before.CursorRow && after.CursorCol == before.CursorCol) {
            // Added after ", target", so a cursor held at the edge on a target square is told
            // both.
            text += ", edge of the board";
        }
        return text;
    }
    if (IsExtendedKey(key, kF1Code)) {
        // An offset of 9 is the turned board, the same value that KeysForPress uses to map a press
        // to a square.
        return after.FlipOffset == 9 ? "board turned, black at the bottom"
                                     : "board turned, white at the bottom";
    }
    if (IsExtendedKey(key, kF2Code)) {
        return after.ShowMoves == 1 ? "targets shown" : "targets hidden";
    }
    if (IsF3(key)) return SpeechForPosition(after);
    if (key == " ") {
        // The order matters: a piece held before the key makes this Space a put-down, whatever is
        // selected afterwards. Only with empty hands can it be a pick-up, and if nothing is
        // selected after it, the cursor was not on a piece the side to move can lift.
        if (before.SelectionState == 1) return PutDown(before, after, after_phase);
        if (after.SelectionState == 1) return PickedUp(after);
        return "no " + SideName(before.SideToMove) + " piece here";
    }
    if (key == std::string(1, kEscChar)) {
        // With a piece in hand Esc only returns it; the exit question is looked for when the hand
        // was empty.
        if (before.SelectionState == 1) return "put back";
        if (after_phase == Phase::ExitQuestion) return kExitPrompt;
    }
    // Other keys, such as the file letter that begins a typed square, say nothing here.
    return {};
}

}  // namespace

std::string SquareName(int row, int column) {
    if (!OnBoard(row, column)) return "off the board";
    // Row 7, column 4 is "d2": 'a' + 3, then '0' + 2. The braces build a string of exactly these
    // two characters.
    return {static_cast<char>('a' + column - 1), static_cast<char>('0' + 9 - row)};
}

std::string SpeechForKey(const GameState& before, Phase before_phase, const std::string& key,
                         const GameState& after, Phase after_phase, std::string_view last_move) {
    // The choice rests on the phase before the key, since that decides what the key meant; the
    // phase after it only tells how it turned out.
    switch (before_phase) {
        case Phase::Main:
            return MainKey(before, key, after, after_phase, last_move);
        case Phase::Promotion:
            // Still waiting means the key was not accepted. A lower-case letter gets a hint,
            // because the choice is made with capitals.
            if (after_phase == Phase::Promotion) {
                if (IsLowerCase(key))
                    return std::string("capital letters only: ") + kPromotionPrompt;
                return kPromotionPrompt;
            }
            // The pawn's own move was said at the put-down, so only the new piece and the next
            // side follow, as in "queen on d8, black to move".
            return PromotionWords(after) + ", " + ToMove(after);
        case Phase::ExitQuestion:
            return after_phase == Phase::Exited ? "game over" : "back to the game";
        case Phase::Exited:
            break;
    }
    return {};
}

std::string SpeechForSquare(const GameState& state) {
    std::string text = SquareText(state, state.CursorRow, state.CursorCol);
    // Targets are mentioned only with a piece in hand, although the slots may be filled without
    // one.
    if (state.SelectionState == 1 && IsTarget(state, state.CursorRow, state.CursorCol)) {
        text += ", target";
    }
    return text;
}

bool IsQuestionKey(char key) {
    // The set shares no key with the letters a..h and digits 1..8 that GameRunner::Advance reads
    // as a typed square; a new question key must keep clear of those. A NUL character is not
    // found, as the view leaves out the literal's terminator.
    return std::string_view("oltmKQRBNPrv?").find(key) != std::string_view::npos;
}

std::string SpeechForQuestion(const GameState& state, char key, std::string_view last_move) {
    // Piece letters are settled first, so the switch sees only the other keys.
    if (const int kind = KindOfLetter(key); kind != 0) return WhereKind(state, kind);
    const std::string in_hand = InHand(state);
    switch (key) {
        case 'o': {
            std::string text = SquareText(state, state.CursorRow, state.CursorCol);
            if (!in_hand.empty()) text += ", " + in_hand + " in hand";
            return text;
        }
        case 'l':
            return last_move.empty() ? "no move yet" : "last move " + std::string(last_move);
        case 't':
            return ToMove(state) + ", " +
                   (in_hand.empty() ? "nothing in hand" : in_hand + " in hand");
        case 'm': {
            std::string text;
            // A piece in hand comes before whatever is under the cursor. The target slots are read
            // the same way in both cases.
            if (!in_hand.empty()) {
                text = in_hand + " in hand";
            } else if (HoldsPiece(state, state.CursorRow, state.CursorCol)) {
                text = PieceOn(state, state.CursorRow, state.CursorCol) + " " +
                       SquareName(state.CursorRow, state.CursorCol);
            } else {
                // Returns early, so that target slots are not read out for an empty square.
                return SquareName(state.CursorRow, state.CursorCol) + " empty, nothing to move";
            }
            const std::vector<std::string> targets = TargetNames(state);
            if (targets.empty()) return text + ", no targets";
            text += ", targets";
            for (const std::string& name : targets)
                text += " " + name;
            return text;
        }
        case 'r':
            return Line(state, true);
        case 'v':
            return Line(state, false);
        case '?':
            return kKeysHelp;
        default:
            return {};
    }
}

std::string SpeechForWait(const GameState& state, Phase phase) {
    switch (phase) {
        case Phase::Main:
            // Needs no key, unlike SpeechForKey, so it can describe a game that has just come to
            // this wait.
            return ToMove(state) + ", cursor " + SpeechForSquare(state);
        case Phase::Promotion:
            return kPromotionPrompt;
        case Phase::ExitQuestion:
            return kExitPrompt;
        case Phase::Exited:
            return "game over";
    }
    return {};
}

std::string SpeechForPosition(const GameState& state) {
    // The order in which the kinds are read out, most weighty first; it is independent of the
    // kinds' codes.
    constexpr std::array<int, 6> kOrder{King, Queen, Rook, Bishop, Knight, Pawn};
    std::string text;
    for (const int side : {WhiteCode, BlackCode}) {
        std::string pieces;
        for (const int kind : kOrder) {
            for (const std::string& square : SquaresOf(state, side, kind)) {
                if (!pieces.empty()) pieces += ", ";
                // The kind is repeated for each square, where WhereKind uses one plural: "rook a1,
                // rook h1" and not "rooks a1, h1".
                pieces += KindName(kind) + " " + square;
            }
        }
        // Each side ends in "; ", which also joins the closing words. With bare kings the result
        // is "white: king d1; black: king d8; white to move".
        text += SideName(side) + ": " + (pieces.empty() ? "none" : pieces) + "; ";
    }
    return text + ToMove(state);
}

}  // namespace chess
