// A kept game stepped through: after each step the picture and the state
// are the game's own after that move, as the replay tool plays its keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "control/review.h"
#include "journal/key_script.h"
#include "platform/keys.h"
#include "replay/game_export.h"

namespace chess {
namespace {

KeyScript ScriptOf(const std::string& text) {
    auto parsed = ParseKeyScript(text);
    EXPECT_TRUE(std::holds_alternative<KeyScript>(parsed));
    return std::get<KeyScript>(std::move(parsed));
}

std::string GameFile(const std::string& name) {
    std::ifstream file(std::string(CHESS_TEST_DATA_DIR) + "/games/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the replay shows once the game's record has k complete moves, for
// each k: the picture and the cursor at the first key wait after move k.
struct AfterMove {
    Screen::Picture picture;
    GameState state;
};

std::vector<AfterMove> ReplayedMoves(const KeyScript& script) {
    ReplaySession session{KeyScript(script)};
    GameRecord record;
    std::vector<AfterMove> after{{}};
    bool first = true;
    const auto look = [&](const Game& game) {
        if (first) {
            after[0] = {session.screen().picture(), game.state};
            first = false;
        }
        if (record.moves().size() == after.size() && !record.pending()) {
            after.push_back({session.screen().picture(), game.state});
        }
    };
    RunRecorded(session, record, [&](const Game& game, auto, auto) { look(game); });
    look(session.game());
    return after;
}

TEST(ReviewTest, EachStepShowsTheGameAfterThatMove) {
    for (const std::string& text :
         {GameFile("full_game.keys"), GameFile("to_promotion.keys") + " Q", std::string("")}) {
        const KeyScript script = ScriptOf(text);
        const std::vector<AfterMove> want = ReplayedMoves(script);
        Screen screen;
        Review review(screen, script.inputs);
        ASSERT_EQ(review.moves() + 1, want.size());
        // Opened at its end, then stepped back to the start and on again.
        EXPECT_EQ(review.move(), review.moves());
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i <= review.moves(); ++i) {
                const std::size_t move = pass == 0 ? review.moves() - i : i;
                ASSERT_EQ(review.move(), move);
                EXPECT_EQ(screen.picture(), want[move].picture) << "move " << move;
                EXPECT_EQ(review.game().state.SideToMove, want[move].state.SideToMove);
                EXPECT_EQ(review.game().state.CursorRow, want[move].state.CursorRow);
                if (i < review.moves()) review.Key(ExtendedKey(pass == 0 ? kLeftCode : kRightCode));
            }
        }
    }
}

TEST(ReviewTest, KeysTitleAndWords) {
    Screen screen;
    Review review(screen, ScriptOf(GameFile("to_promotion.keys") + " Q").inputs);
    ASSERT_EQ(review.moves(), 9u);
    EXPECT_EQ(review.Title(), "Move 9 of 9 \u2014 Left/Right, Esc to leave");
    EXPECT_EQ(review.Words(),
              "move 9 of 9, pawn b7 to a8, takes black rook, queen on a8, black to move");
    // Past the end and before the start nothing moves.
    EXPECT_TRUE(review.Key(ExtendedKey(kRightCode)));
    EXPECT_EQ(review.move(), 9u);
    EXPECT_TRUE(review.Key(ExtendedKey(kHomeCode)));
    EXPECT_EQ(review.move(), 0u);
    EXPECT_EQ(review.Words(), "the start, move 0 of 9");
    EXPECT_TRUE(review.Key(ExtendedKey(kLeftCode)));
    EXPECT_EQ(review.move(), 0u);
    EXPECT_TRUE(review.Key(ExtendedKey(kRightCode)));
    EXPECT_EQ(review.Words(), "move 1 of 9, pawn a2 to a4, black to move");
    EXPECT_TRUE(review.Key(ExtendedKey(kEndCode)));
    EXPECT_EQ(review.move(), 9u);
    // Any other key does nothing; Esc leaves.
    for (const std::string& key : {std::string(" "), ExtendedKey(kF1Code), std::string("Q")}) {
        EXPECT_TRUE(review.Key(key));
        EXPECT_EQ(review.move(), 9u);
    }
    EXPECT_FALSE(review.Key(std::string(1, kEscChar)));
}

}  // namespace
}  // namespace chess
