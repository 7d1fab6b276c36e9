/*
 * Turns a game record into text for other chess programs: PGN, a FEN line, and a date read from a
 * kept game's file name. One replay from the start position splits the recorded moves at the first
 * that standard chess forbids. Those before it become SAN; that one and the rest are written
 * square to square inside brace comments. The movetext is gathered as a list of words and only
 * then broken into lines, so the code that adds words need not know the line length.
 */
#include "control/pgn.h"

#include <string>
#include <vector>

#include "journal/kept_games.h"

namespace chess {

namespace {

std::string SideName(int side) {
    return side == WhiteCode ? "White" : "Black";
}

// The number before the move of index `index` (0 the first): "5." before
// White's fifth, "5..." before Black's when nothing of White's is beside it.
std::string Numbered(std::size_t index) {
    return std::to_string(index / 2 + 1) + (index % 2 == 0 ? "." : "...");
}

// What goes before a move in a line of moves, kept on the move's line:
// White's move number, or Black's where the line of moves starts with it.
std::string Numbering(std::size_t index, bool first) {
    // Index 8 gives "5. " and index 9 nothing, since Black's move follows White's under the same
    // number; with `first` set, index 9 gives "5... ".
    if (index % 2 == 0 || first) return Numbered(index) + " ";
    return "";
}

// `side` is the side making the move: a taken King is the other side's, a King left attacked is
// its own.
std::string Reason(Forbidden why, int side) {
    switch (why) {
        case Forbidden::kTakesKing:
            return "it takes " + SideName(OtherSide(side)) + "'s King";
        case Forbidden::kCastlesOutOfCheck:
            return "it castles out of check";
        case Forbidden::kCastlesThroughAttack:
            return "the King castles across an attacked square";
        case Forbidden::kLeavesKingAttacked:
            return "it leaves " + SideName(side) + "'s King attacked";
        default:
            return "standard chess has no such move";
    }
}

// The moves up to the first that standard chess forbids: how many, why that
// one is forbidden, and their SAN with the move numbers.
struct StandardPart {
    // Also the index in the record of the first forbidden move, when there is one.
    std::size_t count = 0;
    Forbidden why = Forbidden::kNone;
    std::vector<std::string> words;
};

StandardPart Standard(const GameRecord& record) {
    StandardPart part;
    Position position = StartPosition();
    for (const RecordedMove& move : record.moves()) {
        const ChessMove chess_move = move.chess();
        // The test comes before San and Apply, so both are given only moves it has passed. `why`
        // is kNone after the loop exactly when no move was forbidden, an empty record included.
        part.why = WhyForbidden(position, chess_move);
        if (part.why != Forbidden::kNone) break;
        // San is given the position the move is made from, so it must run before Apply replaces
        // it.
        part.words.push_back(Numbering(part.count, false) + San(position, chess_move));
        position = Apply(position, chess_move);
        ++part.count;
    }
    return part;
}

// Words in braces: a comment.
void AddComment(std::vector<std::string>& words, std::vector<std::string> comment) {
    // Needs at least one word, as front() and back() are undefined on an empty vector. A single
    // word gets both braces.
    comment.front() = "{" + comment.front();
    comment.back() += "}";
    words.insert(words.end(), comment.begin(), comment.end());
}

// Splits a text at its spaces.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

std::string LongAlgebraic(const RecordedMove& move) {
    if (move.castling == 1) return "O-O";
    if (move.castling == 8) return "O-O-O";
    std::string text;
    if (move.kind != Pawn) text += PieceLetter(move.kind);
    text += SquareName(move.from);
    text += move.captured != 0 ? 'x' : '-';
    text += SquareName(move.to);
    if (move.promotion != 0) {
        text += '=';
        text += PieceLetter(move.promotion);
    }
    return text;
}

std::size_t StandardMoveCount(const GameRecord& record) {
    // The same replay as in Pgn, so the count agrees with where its SAN moves stop.
    return Standard(record).count;
}

std::string Pgn(const GameRecord& record, std::string_view date) {
    std::string text = "[Event \"Chess Program game\"]\n[Site \"?\"]\n[Date \"";
    text += date;
    text +=
        "\"]\n[Round \"-\"]\n[White \"White\"]\n[Black \"Black\"]\n[Result \"*\"]\n"
        "\n";

    StandardPart part = Standard(record);
    // Only the words are moved out; `count` and `why` are still read below.
    std::vector<std::string> words = std::move(part.words);
    const auto& moves = record.moves();
    const auto& pending = record.pending();
    if (part.count < moves.size()) {
        const RecordedMove& first = moves[part.count];
        AddComment(words,
                   Split("Standard chess forbids the next move, " + SideName(first.side) + "'s " +
                         Numbered(part.count) + " " + LongAlgebraic(first) + ": " +
                         Reason(part.why, first.side) + ". The game's moves from there on:"));
        std::vector<std::string> rest;
        for (std::size_t i = part.count; i < moves.size(); ++i) {
            // Number and move form one word, so a line break never parts them; the first is
            // numbered even when it is Black's.
            rest.push_back(Numbering(i, i == part.count) + LongAlgebraic(moves[i]));
        }
        if (pending) {
            // The pending move is not in `moves`, so its index is their count: after 11 moves it
            // has index 11, Black's sixth.
            rest.push_back(Numbering(moves.size(), false) + LongAlgebraic(*pending));
            for (const std::string& word : Split("(its promotion letter still awaited)"))
                rest.push_back(word);
        }
        AddComment(words, rest);
    } else if (pending) {
        AddComment(words, Split(SideName(pending->side) + "'s " + Numbered(moves.size()) + " " +
                                LongAlgebraic(*pending) + " waits for its promotion letter"));
    }
    // The end marker matches the Result tag above, and gives even a game without moves one word to
    // write.
    words.push_back("*");

    std::string line;
    for (const std::string& word : words) {
        // The 1 is the joining space: 70 characters and a word of 8 make 79 and fit, while a word
        // of 9 starts a new line. A word is never split, whatever its length.
        if (!line.empty() && line.size() + 1 + word.size() > kPgnLineLength) {
            text += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    text += line + "\n\n";
    return text;
}

std::string FenLine(const GameRecord& record) {
    return Fen(record.position()) + "\n";
}

std::optional<std::string> KeptGameDate(std::string_view file) {
    const std::size_t slash = file.rfind('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    const std::optional<kept_games::KeptName> name = kept_games::ParseFileName(file);
    if (!name) return std::nullopt;
    // The stamp starts as year-month-day, with the month at offset 5 and the day at 8. std::stoi
    // throws where it finds no number, so digits must stand there.
    const int month = std::stoi(name->stamp.substr(5, 2));
    const int day = std::stoi(name->stamp.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    std::string date = name->stamp.substr(0, 10);
    date[4] = '.';
    date[7] = '.';
    return date;
}

}  // namespace chess
