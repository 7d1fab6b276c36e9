// Asking the board by ear: the question keys and the typed squares of the
// main key wait, as the runner plays and says them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "journal/key_script.h"
#include "replay/replay_session.h"

namespace chess {
namespace {

struct Played {
    std::vector<std::string> words;  // what each key said, in order
    GameState state;
    Phase phase = Phase::Main;
};

// Plays `keys` (the replay tool's tokens) headless, with the words on.
Played Play(const std::string& keys) {
    auto parsed = ParseKeyScript(keys);
    EXPECT_TRUE(std::holds_alternative<KeyScript>(parsed)) << keys;
    ReplaySession session(std::get<KeyScript>(std::move(parsed)));
    Played played;
    session.SetSpeech([&played](const std::string& text) { played.words.push_back(text); });
    session.Run();
    played.state = session.game().state;
    played.phase = session.game().phase;
    return played;
}

struct Question {
    const char* keys;
    const char* said;  // the last words said
};

// Each question says what it asks for at once and changes nothing.
TEST(BoardQuestionsTest, EachQuestionSaysWhatItAsksFor) {
    const std::vector<Question> questions = {
        {"o", "d5 empty"},
        {"Down Down Down o", "d2 white pawn"},
        {"Down Down Down Space o", "d2 white pawn, white pawn d2 in hand"},
        {"t", "white to move, nothing in hand"},
        {"Down Down Down Space t", "white to move, white pawn d2 in hand"},
        {"l", "no move yet"},
        {"Down Down Down Space Up Up Space l", "last move pawn d2 to d4"},
        // Either side's piece, as F2's circles show it.
        {"Up Up m", "black pawn d7, targets d5 d6"},
        {"Down Down Down Down Left Left m", "white knight b1, targets a3 c3"},
        {"m", "d5 empty, nothing to move"},
        {"Down Down Down Down m", "white king d1, no targets"},
        {"K", "white king d1; black king d8"},
        {"Q", "white queen e1; black queen e8"},
        {"R", "white rooks a1, h1; black rooks a8, h8"},
        {"B", "white bishops c1, f1; black bishops c8, f8"},
        {"N", "white knights b1, g1; black knights b8, g8"},
        {"Down Down Down Down r",
         "rank 1: a1 white rook, b1 white knight, c1 white bishop, d1 white king, e1 white queen, "
         "f1 white bishop, g1 white knight, h1 white rook"},
        {"v",
         "file d: d1 white king, d2 white pawn, d3 empty, d4 empty, d5 empty, d6 empty, d7 black "
         "pawn, d8 black king"},
    };
    for (const Question& q : questions) {
        const Played asked = Play(q.keys);
        ASSERT_FALSE(asked.words.empty()) << q.keys;
        EXPECT_EQ(asked.words.back(), q.said) << q.keys;
        // Without the question, the same state.
        const std::string keys = q.keys;
        const Played without =
            Play(keys.substr(0, keys.rfind(' ') == std::string::npos ? 0 : keys.rfind(' ')));
        EXPECT_EQ(asked.state.CursorRow, without.state.CursorRow) << q.keys;
        EXPECT_EQ(asked.state.SelectionState, without.state.SelectionState) << q.keys;
        EXPECT_EQ(asked.state.LastKey, std::string()) << q.keys;
    }
    EXPECT_NE(Play("?").words.back().find("K Q R B N P"), std::string::npos);
}

struct Typed {
    const char* keys;
    int row;
    int column;
    const char* said;
};

// A file letter and a rank digit bring the cursor to the square as the
// words name it, on the turned board too; a piece in hand stays in hand.
TEST(BoardQuestionsTest, ATypedSquareMovesTheCursorThere) {
    const std::vector<Typed> typed = {
        {"e 2", 7, 5, "e2 white pawn"},
        {"a 8", 1, 1, "a8 black rook"},
        {"h 1", 8, 8, "h1 white rook"},
        {"d 5", 4, 4, "d5 empty"},  // where it stands already
        {"F1 e 2", 7, 5, "e2 white pawn"},
        {"F1 a 8 b 1", 8, 2, "b1 white knight"},
        {"e 2 Space e 4", 5, 5, "e4 empty, target"},
        // Not a square: a letter alone, a digit alone, a letter past h, a
        // key between the two.
        {"e", 4, 4, ""},
        {"2", 4, 4, ""},
        {"i 2", 4, 4, ""},
        {"e Up 2", 3, 4, ""},
    };
    for (const Typed& t : typed) {
        const Played played = Play(t.keys);
        EXPECT_EQ(played.state.CursorRow, t.row) << t.keys;
        EXPECT_EQ(played.state.CursorCol, t.column) << t.keys;
        if (*t.said != '\0') {
            EXPECT_EQ(played.words.back(), t.said) << t.keys;
        }
    }
    // A ply in six keys, with a piece kept in hand on the way.
    const Played ply = Play("e 2 Space e 4 Space");
    EXPECT_EQ(ply.words.back(), "pawn e2 to e4, black to move");
    EXPECT_EQ(ply.state.SideToMove, BlackCode);
}

// The words at the moments the player needs them: the start says the
// cursor's square, an arrow at the board's edge says so, a lower-case
// letter in the promotion wait says that the choice is by capital letter.
TEST(BoardQuestionsTest, TheStartAndTheEdgeOfTheBoard) {
    EXPECT_EQ(Play("").words.front(), "white to move, cursor d5 empty");
    EXPECT_EQ(Play("Up Up Up Up").words.back(), "d8 black king, edge of the board");
    EXPECT_EQ(Play("F1 Down Down Down Down").words.back(), "d8 black king, edge of the board");
}

// After a capture and a promotion: the lists follow the board, and the last
// move says all of it.
TEST(BoardQuestionsTest, TheAnswersFollowTheGame) {
    std::ifstream file(std::string(CHESS_TEST_DATA_DIR) + "/games/to_promotion.keys");
    std::ostringstream script;
    script << file.rdbuf();
    const Played played = Play(script.str() + " q Q Q R l");
    ASSERT_GE(played.words.size(), 5u);
    const std::vector<std::string> last(played.words.end() - 5, played.words.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "capital letters only: choose Q queen, H knight, E bishop or F rook",
                        "queen on a8, black to move",
                        "white queens a8, e1; black queen e8",
                        "white rooks a1, h1; black rook h8",
                        "last move pawn b7 to a8, takes black rook, becomes queen on a8",
                    }));
}

}  // namespace
}  // namespace chess
