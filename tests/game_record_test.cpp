// The record of a game read off its state as it is played, and what is made
// of it for other chess programs: SAN, PGN and FEN in standard chess's
// coordinates (column c is the file "hgfedcba"[c - 1], row r the rank 9 - r).
// The games here are written in chess's own square names and played as the
// keys a player would type, so the mapping is tested with every move.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "control/game_record.h"
#include "control/pgn.h"
#include "control/standard_chess.h"
#include "journal/key_script.h"
#include "replay/game_export.h"
#include "replay/replay_session.h"

namespace chess {
namespace {

namespace fs = std::filesystem;

// The game's square of a chess square's name: "e2" is (7, 4).
Square At(std::string_view name) {
    // The rank counts down into rows and the file letters run backwards into columns: "e2" gives 9
    // - 2 = 7 and 'h' - 'e' + 1 = 4, and "a8" gives (1, 8). Nothing is checked here, so the name
    // must hold a letter from a to h and a digit from 1 to 8.
    return {9 - (name[1] - '0'), 'h' - name[0] + 1};
}

// The keys that play moves written "e2e4" (a promotion "b7a8=Q" with the
// game's letter Q, H, E or F), with "F1" turning the board between them; the
// arrows follow the board as it is turned, as a player's would.
std::string KeysFor(std::string_view moves) {
    std::string keys;
    // The paths are worked out from row 4, column 4 (e5), so the keys fit only a game whose cursor
    // stands there when the first one is played. From there "e2e4" becomes three Down, Space, two
    // Up, Space.
    Square cursor{4, 4};
    bool turned = false;
    // Adds the arrows from the cursor's square to another and leaves the cursor there, so each
    // path starts where the last one ended. The cursor is kept in board rows and columns; only the
    // arrow's name depends on how the board is turned.
    const auto go = [&](Square to) {
        for (; cursor.row > to.row; --cursor.row)
            keys += turned ? "Down " : "Up ";
        for (; cursor.row < to.row; ++cursor.row)
            keys += turned ? "Up " : "Down ";
        for (; cursor.column < to.column; ++cursor.column)
            keys += turned ? "Left " : "Right ";
        for (; cursor.column > to.column; --cursor.column)
            keys += turned ? "Right " : "Left ";
    };
    std::istringstream items{std::string(moves)};
    std::string item;
    while (items >> item) {
        // Turning the board changes what later arrows are called but not the square the cursor is
        // on, so the cursor is left as it is.
        if (item == "F1") {
            keys += "F1 ";
            turned = !turned;
            continue;
        }
        go(At(item.substr(0, 2)));
        keys += "Space ";
        go(At(item.substr(2, 2)));
        keys += "Space ";
        // Only an item with a letter, such as "b7a8=Q", gets a key after the put-down. Plain
        // "b7a8" stops there, which is how the cases with a letter still awaited are made.
        if (item.size() == 6 && item[4] == '=') keys += item.substr(5) + " ";
    }
    return keys;
}

// What a played game leaves: the record made along the way, and the position read separately from
// the game's final state, so that one can be checked against the other.
struct Played {
    GameRecord record;
    Position game_position;  // the game's own at the end
};

// Plays the moves from start-up through a replay session with the record following. An empty
// string is a script with no keys and gives the game as it starts.
Played Play(std::string_view moves) {
    auto parsed = ParseKeyScript(KeysFor(moves));
    // A fatal assertion cannot be used in a function that returns a value. If the script did not
    // parse, the std::get below throws and ends the test.
    EXPECT_TRUE(std::holds_alternative<KeyScript>(parsed));
    ReplaySession session(std::move(std::get<KeyScript>(parsed)));
    Played played;
    EXPECT_TRUE(RunRecorded(session, played.record));
    played.game_position = PositionOf(session.game().state);
    return played;
}

// The movetext on one line, without the result.
std::string Movetext(const GameRecord& record) {
    // The tags end at the first blank line, so the movetext starts right after it. Turning line
    // ends into spaces lets the expected texts be written without regard to where the lines were
    // wrapped.
    const std::string pgn = Pgn(record);
    std::string text = pgn.substr(pgn.find("\n\n") + 2);
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    // The result is searched for from the end, and whatever follows it goes too: "1. e4 e5 *" with
    // its line ends becomes "1. e4 e5". With no moves the text starts with the star and has no
    // space before it, which gives the empty string. Any other text without a result is returned
    // whole, so that a failed comparison shows it.
    const std::size_t end = text.rfind(" *");
    if (end == std::string::npos) return text.starts_with("*") ? "" : text;
    return text.substr(0, end);
}

TEST(GameRecordTest, EveryKindOfMoveInSan) {
    struct Case {
        const char* what;
        const char* moves;
        const char* san;
    };
    // The moves of a case must be playable from the start position. Castling is written as the
    // King's own two-column step, and the turned boards must give the same SAN as the unturned
    // ones.
    const Case cases[] = {
        {"pawn steps and a pawn's capture", "e2e4 d7d5 e4d5 d8d5", "1. e4 d5 2. exd5 Qxd5"},
        {"every kind of piece", "g1f3 b8c6 b2b3 g7g6 c1b2 f8g7 h2h4 h7h5 h1h3 a8b8 e2e3 e8f8 d1e2",
         "1. Nf3 Nc6 2. b3 g6 3. Bb2 Bg7 4. h4 h5 5. Rh3 Rb8 6. e3 Kf8 7. Qe2"},
        {"castling on the king's side", "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1 e8g8",
         "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. O-O O-O"},
        {"castling on the queen's side", "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
         "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. O-O-O O-O-O"},
        {"castling on the king's side, the board turned",
         "F1 e2e4 e7e5 F1 g1f3 g8f6 F1 f1c4 f8c5 e1g1 F1 F1 e8g8",
         "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. O-O O-O"},
        {"castling on the queen's side, the board turned",
         "F1 d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
         "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. O-O-O O-O-O"},
        {"promotion to a Queen (Q)", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=Q",
         "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 h6 5. bxa8=Q"},
        {"promotion to a Knight (H)", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=H",
         "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 h6 5. bxa8=N"},
        {"promotion to a Bishop (E)", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=E",
         "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 h6 5. bxa8=B"},
        {"promotion to a Rook (F)", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=F",
         "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 h6 5. bxa8=R"},
        {"a Black promotion", "a2a3 h7h5 a3a4 h5h4 a4a5 h4h3 a5a6 h3g2 a6b7 g2h1=Q",
         "1. a3 h5 2. a4 h4 3. a5 h3 4. a6 hxg2 5. axb7 gxh1=Q"},
        {"a capture told apart by its file", "b1c3 e7e5 g1f3 e5e4 f3g5 d7d5 c3e4",
         "1. Nc3 e5 2. Nf3 e4 3. Ng5 d5 4. Ncxe4"},
        {"moves told apart by file, then by rank", "a2a4 h7h6 h2h4 h6h5 h1h3 g7g6 h3a3 g6g5 a3a2",
         "1. a4 h6 2. h4 h5 3. Rh3 g6 4. Rha3 g5 5. R3a2"},
        {"a check", "e2e4 d7d5 f1b5", "1. e4 d5 2. Bb5+"},
        {"a mate", "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7#"},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.moves);
        EXPECT_EQ(Movetext(played.record), c.san) << c.what;
        // Every promotion above is given its letter, so no move may be left waiting.
        EXPECT_FALSE(played.record.pending()) << c.what;
        // The record's position is the game's own.
        Position game = played.game_position;
        // These three values are copied from the record, so they cannot make the comparison below
        // fail; it checks whatever else a Position holds against the game's own.
        game.halfmove_clock = played.record.position().halfmove_clock;
        game.fullmove_number = played.record.position().fullmove_number;
        game.passed = played.record.position().passed;
        EXPECT_EQ(played.record.position(), game) << c.what;
    }
}

TEST(GameRecordTest, HoldsTheMovesAsPlayed) {
    // The index counts single moves from 0, White's and Black's alike: in "e2e4 d7d5 e4d5" the
    // capture is move 2.
    struct Case {
        const char* moves;
        std::size_t index;
        RecordedMove move;
    };
    // The fifth value is the kind taken and the last the kind promoted to, so b7a8=F, which takes
    // the Rook on a8, holds Rook in both. The moving kind stays Pawn even then.
    const Case cases[] = {
        {"e2e4", 0, {WhiteCode, Pawn, At("e2"), At("e4"), 0, 0, 0}},
        {"e2e4 d7d5 e4d5", 2, {WhiteCode, Pawn, At("e4"), At("d5"), Pawn, 0, 0}},
        {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1", 6, {WhiteCode, King, At("e1"), At("g1"), 0, 1, 0}},
        {"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
         9,
         {BlackCode, King, At("e8"), At("c8"), 0, 8, 0}},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=F",
         8,
         {WhiteCode, Pawn, At("b7"), At("a8"), Rook, 0, Rook}},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=E",
         6,
         {WhiteCode, Pawn, At("a6"), At("b7"), Bishop, 0, 0}},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.moves);
        // Guards the index used below. Being fatal, it also ends the test for the cases that
        // follow.
        ASSERT_GT(played.record.moves().size(), c.index) << c.moves;
        EXPECT_EQ(played.record.moves()[c.index], c.move) << c.moves;
    }
}

// The movetext stops before the first move standard chess forbids: a
// comment names it, and another holds the rest of the moves.
TEST(GameRecordTest, AForbiddenMoveEndsTheMovetext) {
    struct Case {
        const char* what;
        const char* moves;
        const char* movetext;
    };
    // The game itself plays on after a move standard chess forbids, even to the taking of a King.
    // From that move on the text names both squares, as in "a2-a3" or "Qh4xe1", and castling stays
    // O-O. A rest that starts with Black takes up the number with dots, as in "2... Ke8-f7".
    const Case cases[] = {
        {"a check left standing", "e2e4 e7e5 f2f4 d8h4 a2a3 h4e1",
         "1. e4 e5 2. f4 Qh4+ {Standard chess forbids the next move, White's 3. a2-a3: it "
         "leaves White's King attacked. The game's moves from there on:} {3. a2-a3 Qh4xe1}"},
        {"a King into an attack", "f2f3 e7e5 e1f2 d8h4 f2g3",
         "1. f3 e5 2. Kf2 Qh4+ {Standard chess forbids the next move, White's 3. Kf2-g3: it "
         "leaves White's King attacked. The game's moves from there on:} {3. Kf2-g3}"},
        {"a Black move, then a King taken", "e2e4 f7f5 d1h5 e8f7 h5f7",
         "1. e4 f5 2. Qh5+ {Standard chess forbids the next move, Black's 2... Ke8-f7: it "
         "leaves Black's King attacked. The game's moves from there on:} {2... Ke8-f7 "
         "3. Qh5xf7}"},
        {"castling out of check", "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 d2d3 c5f2 e1g1",
         "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. d3 Bxf2+ {Standard chess forbids the next move, "
         "White's 5. O-O: it castles out of check. The game's moves from there on:} {5. O-O}"},
        {"castling through an attack", "e2e4 b7b6 g2g3 c8a6 f1g2 e7e6 g1f3 b8c6 e1g1",
         "1. e4 b6 2. g3 Ba6 3. Bg2 e6 4. Nf3 Nc6 {Standard chess forbids the next move, "
         "White's 5. O-O: the King castles across an attacked square. The game's moves from "
         "there on:} {5. O-O}"},
        {"a promotion's letter awaited after it",
         "e2e4 f7f5 d1h5 e8f7 h5f7 a7a5 f7g8 a5a4 "
         "g8h8 a4a3 h8h7 a3b2 h7h6 b2a1",
         "1. e4 f5 2. Qh5+ {Standard chess forbids the next move, Black's 2... Ke8-f7: it "
         "leaves Black's King attacked. The game's moves from there on:} {2... Ke8-f7 "
         "3. Qh5xf7 a7-a5 4. Qf7xg8 a5-a4 5. Qg8xh8 a4-a3 6. Qh8xh7 a3xb2 7. Qh7-h6 b2xa1 "
         "(its promotion letter still awaited)}"},
        {"a promotion's letter awaited", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8",
         "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 h6 {White's 5. b7xa8 waits for its "
         "promotion letter}"},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.moves);
        EXPECT_EQ(Movetext(played.record), c.movetext) << c.what;
    }
}

// Each reason, on the position where the game played the move.
TEST(StandardChessTest, SaysWhyAMoveIsForbidden) {
    struct Case {
        const char* before;
        const char* move;
        Forbidden why;
    };
    // The moves before the tried one matter square by square: e1g1 fails after e2e4 e7e5 because
    // the Bishop and Knight still stand between King and Rook, and e4e5 because a Black pawn is in
    // the way. In the castling case with c8a6, the Bishop looks down the open diagonal to f1,
    // which the King must cross.
    const Case cases[] = {
        {"e2e4 e7e5", "g1f3", Forbidden::kNone},
        {"e2e4 f7f5 d1h5 e8f7", "h5f7", Forbidden::kTakesKing},
        {"e2e4 e7e5 f2f4 d8h4", "a2a3", Forbidden::kLeavesKingAttacked},
        {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 d2d3 c5f2", "e1g1", Forbidden::kCastlesOutOfCheck},
        {"e2e4 b7b6 g2g3 c8a6 f1g2 e7e6 g1f3 b8c6", "e1g1", Forbidden::kCastlesThroughAttack},
        {"e2e4 e7e5", "e1g1", Forbidden::kNoSuchMove},
        {"e2e4 e7e5", "e4e5", Forbidden::kNoSuchMove},
    };
    for (const Case& c : cases) {
        Position position = StartPosition();
        std::istringstream moves{std::string(c.before)};
        std::string move;
        // Apply is used here without asking WhyForbidden first, as one case needs: e8f7 leaves the
        // King on the Queen's diagonal from h5, and only then can h5f7 take it.
        while (moves >> move)
            position = Apply(position, {At(move.substr(0, 2)), At(move.substr(2, 2)), 0});
        const std::string tried(c.move);
        EXPECT_EQ(WhyForbidden(position, {At(tried.substr(0, 2)), At(tried.substr(2, 2)), 0}),
                  c.why)
            << c.before << " " << c.move;
    }
}

// A mate is judged with standard chess's en passant: a double step that
// checks is no mate while the checking pawn may be taken in passing.
TEST(StandardChessTest, EnPassantAnswersACheck) {
    // Black's King on a5 has its own pawns on a6 and b6, and White covers a4, b5 and b4. Once the
    // pawn checks from b4, taking the Knight with b6xc5 would not end the check, so the pawn on c4
    // is the only help.
    Position position;
    position.Put(At("a5"), BlackCode, King);
    position.Put(At("a6"), BlackCode, Pawn);
    position.Put(At("b6"), BlackCode, Pawn);
    position.Put(At("c4"), BlackCode, Pawn);
    position.Put(At("h1"), WhiteCode, King);
    position.Put(At("c5"), WhiteCode, Knight);  // a4
    position.Put(At("d7"), WhiteCode, Bishop);  // b5
    position.Put(At("c3"), WhiteCode, Pawn);    // b4 once the pawn is there
    position.Put(At("b2"), WhiteCode, Pawn);
    const ChessMove step{At("b2"), At("b4"), 0};
    // Fatal, because everything below rests on the double step being allowed.
    ASSERT_EQ(WhyForbidden(position, step), Forbidden::kNone);
    // The sign must be a plus and not the mate sign, so SAN has to count the capture in passing
    // among Black's answers.
    EXPECT_EQ(San(position, step), "b4+");
    const Position after = Apply(position, step);
    // What is kept is the square stepped over, b3, where the capturing pawn lands, and not b4,
    // where the pawn now stands.
    EXPECT_EQ(after.passed, At("b3"));
    const ChessMove in_passing{At("c4"), At("b3"), 0};
    // The whole list is compared, so a second legal answer would fail here as well as a missing
    // one.
    EXPECT_EQ(LegalMoves(after), std::vector<ChessMove>{in_passing});
    // The pawn taken in passing is not on the square moved to, so b4 must be emptied separately.
    EXPECT_EQ(Apply(after, in_passing).KindAt(At("b4")), 0);
    // Without the pawn passed, the same position is a mate.
    Position no_passing = after;
    // Nothing but the passed square differs from the position above, so the loss of the last legal
    // move can only come from it.
    no_passing.passed.reset();
    EXPECT_TRUE(LegalMoves(no_passing).empty());
}

TEST(GameRecordTest, FenOfTheStartIsTheStandardOne) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    EXPECT_EQ(Fen(StartPosition()), start);
    // With no moves at all, the record, the game's own state and the movetext must each agree with
    // the start position.
    const Played none = Play("");
    EXPECT_EQ(FenLine(none.record), start + "\n");
    EXPECT_EQ(none.game_position, StartPosition());
    EXPECT_EQ(Movetext(none.record), "");
}

TEST(GameRecordTest, FenCountsMovesAndKeepsTheGamesCastlingRights) {
    struct Case {
        const char* moves;
        const char* fen;
    };
    // The last two numbers are the moves since a capture or pawn move and the full move number:
    // after both Knights go out and back they are 4 and 3. A King's move loses both of its side's
    // rights and a Rook's move one; a Rook taken on a8 costs Black the q. The en passant field
    // stays "-" even right after e2e4.
    const Case cases[] = {
        {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {"g1f3 g8f6 f3g1 f6g8", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3"},
        {"e2e4 e7e5 e1e2", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR b kq - 1 2"},
        {"h2h4 a7a5 h1h2 a8a7", "1nbqkbnr/rppppppp/8/p7/7P/8/PPPPPPPR/RNBQKBN1 w Qk - 2 3"},
        {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1",
         "rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
        // A promotion waiting for its letter is no move yet.
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8",
         "rn1qkbnr/1Pppppp1/7p/8/8/8/1PPPPPPP/RNBQKBNR w KQkq - 0 5"},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=H",
         "Nn1qkbnr/2ppppp1/7p/8/8/8/1PPPPPPP/RNBQKBNR b KQk - 0 5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FenLine(Play(c.moves).record), std::string(c.fen) + "\n") << c.moves;
    }
}

// The record told only of the states around the keys that changed
// something, a promotion's put-down and letter seen in one step, records
// the same game.
TEST(GameRecordTest, ObservedInFewerStepsTheGameIsTheSame) {
    // Nine moves, the last a White promotion that also takes the Rook on a8, so the end of the
    // game has a put-down and a letter to be seen together or apart.
    auto parsed = ParseKeyScript(KeysFor("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8=Q"));
    ReplaySession session(std::move(std::get<KeyScript>(parsed)));
    std::vector<GameState> states;
    // Each state is copied as the session reaches it, so the same game can be told to several
    // records in different steps.
    session.Run([&](const Game& game, auto, auto) { states.push_back(game.state); });
    // The final state is added after the run, so the list is sure to end with the finished game.
    states.push_back(session.game().state);
    GameRecord followed;
    GameRecord observed;
    std::size_t from = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        followed.Follow(states[i]);
        // Told only when the turn passes, and at the end.
        if (i > 0 && (states[i].SideToMove != states[from].SideToMove || i + 1 == states.size())) {
            // Each step starts from the state the last one ended on, so the skipped states in
            // between are never told but no change is lost.
            observed.Observe(states[from], states[i]);
            from = i;
        }
    }
    // The count is checked first, so that the two comparisons below cannot pass on two records
    // that are both empty or cut short.
    EXPECT_EQ(followed.moves().size(), 9u);
    EXPECT_EQ(observed.moves(), followed.moves());
    EXPECT_EQ(observed.position(), followed.position());
    // The last put-down and its letter in one step.
    std::size_t last_white = 0;
    // Each match overwrites the one before, which leaves the last state with White to move: the
    // promotion is White's, so the turn has not yet passed for it.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].SideToMove == WhiteCode) last_white = i;
    }
    GameRecord one_step;
    for (std::size_t i = 0; i <= last_white; ++i)
        one_step.Follow(states[i]);
    // Eight moves here prove that the promotion is not yet recorded, so the single step below has
    // to supply the whole of it.
    ASSERT_EQ(one_step.moves().size(), 8u);
    one_step.Observe(states[last_white], states.back());
    EXPECT_EQ(one_step.moves(), followed.moves());
    // The letter was never seen as a step of its own, so the kind must have been read from the
    // difference between the two states.
    EXPECT_EQ(one_step.moves().back().promotion, Queen);
}

TEST(PgnTest, SevenTagsEightyColumnLinesAndTheResult) {
    // The game has to be long enough for its movetext to need more than one line, which the count
    // at the end confirms.
    const Played played = Play(
        "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 "
        "c6b8 d2d4 b8d7 b1d2 c8b7 b3c2 f8e8 d2f1 e7f8 f1g3 g7g6");
    const std::string pgn = Pgn(played.record, "2026.12.25");
    const std::string tags =
        "[Event \"Chess Program game\"]\n[Site \"?\"]\n[Date \"2026.12.25\"]\n[Round \"-\"]\n"
        "[White \"White\"]\n[Black \"Black\"]\n[Result \"*\"]\n\n";
    // Fatal, because cutting the tags off below would throw on a text shorter than they are.
    ASSERT_EQ(pgn.substr(0, tags.size()), tags);
    EXPECT_TRUE(pgn.ends_with(" g6 *\n\n")) << pgn;
    std::istringstream lines(pgn.substr(tags.size()));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), kPgnLineLength) << line;
        // Blank lines are left out of the count, since the text ends with one that says nothing
        // about wrapping.
        if (!line.empty()) ++count;
        // A move number stays with its move.
        EXPECT_FALSE(line.ends_with(".")) << line;
    }
    EXPECT_GE(count, 2);
    // Without a date the tag holds question marks in the same place. Comparing offsets checks
    // presence too, as a tag not found gives npos, which is no offset in the tags.
    EXPECT_EQ(Pgn(played.record).find("[Date \"????.??.??\"]"), tags.find("[Date"));
}

TEST(PgnTest, AKeptGamesNameGivesTheDayItEnded) {
    struct Case {
        const char* file;
        std::optional<std::string> date;
    };
    // Only the last part of the path counts: folders before the name do no harm, and a dated
    // folder gives no day to "game.keys". A month 13 or a time without its full digits and number
    // gives no date at all.
    const Case cases[] = {
        {"2026-12-25T183207Z-001.keys", "2026.12.25"},
        {"/home/a/.local/state/chessboard/games/2027-01-04T000000Z-002.keys", "2027.01.04"},
        {"last.keys", std::nullopt},
        {"2026-13-25T183207Z-001.keys", std::nullopt},
        {"2026-12-25T1832Z.keys", std::nullopt},
        {"/2026-12-25T183207Z-001.keys/game.keys", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptGameDate(c.file), c.date) << c.file;
}

// chessboard --pgn: the newest kept game by default, a file or a script.
class GamePgnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so it needs a string it may change. The
        // member is set only once the folder exists, so TearDown does not go after the unfilled
        // pattern.
        std::string name = (fs::temp_directory_path() / "game-pgn-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root_ = name;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The status starts at -1, which none of the tests expects, so a value never set cannot pass
    // for an outcome.
    struct Result {
        int status = -1;
        std::string out;
        std::vector<std::string> said;
    };
    // Runs the export with its output and messages caught instead of printed. No game asks for the
    // newest one kept in the folder; a game given is a file's path and needs no folder.
    Result Write(const std::optional<std::string>& game, const std::optional<std::string>& folder) {
        Result result;
        std::ostringstream out;
        result.status = WriteGamePgn(game, folder, -1, out,
                                     [&](const std::string& line) { result.said.push_back(line); });
        result.out = out.str();
        return result;
    }
    void WriteFile(const fs::path& path, const std::string& text) {
        // Makes the missing folders and accepts those already there, so several files can go into
        // one. The unnamed stream below closes at the end of its statement, so the text is in the
        // file before anything reads it.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root_;
};

TEST_F(GamePgnTest, TheNewestKeptGameByDefaultWithTheDayItEnded) {
    // The header is a comment to the script reader, so it adds no key; it makes the file look like
    // a journal.
    const std::string header = "# chessboard 2.3.4 key journal\n";
    WriteFile(root_ / "games/2026-12-24T100000Z-001.keys", header + KeysFor("d2d4") + "\n");
    // The newest ends in a key cut off mid-write, which the journal drops.
    WriteFile(root_ / "games/2026-12-25T183207Z-001.keys", header + KeysFor("e2e4 e7e5") + "\nSpa");
    // The folder passed is the one that holds "games", not "games" itself.
    const Result newest = Write(std::nullopt, root_.string());
    ASSERT_EQ(newest.status, 0) << testing::PrintToString(newest.said);
    EXPECT_NE(newest.out.find("[Date \"2026.12.25\"]"), std::string::npos) << newest.out;
    // The line must start with the first move and end with the result right after the second, so
    // the cut-off "Spa" can neither add a move nor stop the export.
    EXPECT_NE(newest.out.find("\n1. e4 e5 *\n"), std::string::npos) << newest.out;

    // Given by path with no folder, the game still gets its date from the file's name.
    const Result older = Write((root_ / "games/2026-12-24T100000Z-001.keys").string(), {});
    ASSERT_EQ(older.status, 0) << testing::PrintToString(older.said);
    EXPECT_NE(older.out.find("[Date \"2026.12.24\"]"), std::string::npos);
    EXPECT_NE(older.out.find("\n1. d4 *\n"), std::string::npos) << older.out;
}

TEST_F(GamePgnTest, ProblemsAreOneLineEachAndWriteNothing) {
    // The line end after the bad token matters: without it the token would count as cut off and be
    // dropped. "Up" and a space fill three columns, so "Bogus" starts at column 4.
    WriteFile(root_ / "bad.keys", "Up Bogus\n");
    struct Case {
        std::optional<std::string> game;
        std::optional<std::string> folder;
        int status;
        std::string said;
    };
    // Status 1 means that there was no game to read, and 2 that a file was read but its keys were
    // not understood.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1, "no home folder, so no kept games"},
        {std::nullopt, root_.string(), 1, "no games kept in " + root_.string() + "/games"},
        {(root_ / "missing.keys").string(), std::nullopt, 1,
         (root_ / "missing.keys").string() + ": No such file or directory"},
        {(root_ / "bad.keys").string(), std::nullopt, 2,
         (root_ / "bad.keys").string() +
             ": unknown key token \"Bogus\" (token 2, line 1, column 4)"},
    };
    for (const Case& c : cases) {
        const Result result = Write(c.game, c.folder);
        EXPECT_EQ(result.status, c.status) << c.said;
        // Comparing the whole list also rules out a second message.
        EXPECT_EQ(result.said, std::vector<std::string>{c.said});
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace chess
