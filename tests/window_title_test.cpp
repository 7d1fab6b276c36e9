// The window's title: what the game waits for, and for whom.
#include "control/window_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/main_loop.h"
#include "control/pointer.h"
#include "journal/key_script.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

struct TitleCase {
    Phase phase;
    int side_to_move;
    int hover_side;
    std::string title;
};

TEST(WindowTitleTest, NamesThePhaseAndTheSide) {
    const std::vector<TitleCase> cases = {
        {Phase::Main, WhiteCode, EmptyCode, "Chess Program — White to move"},
        {Phase::Main, BlackCode, WhiteCode, "Chess Program — Black to move"},
        // The promotion names the pawn's side, whatever SideToMove holds.
        {Phase::Promotion, BlackCode, WhiteCode, "Chess Program — White: choose Q, H, E or F"},
        {Phase::Promotion, WhiteCode, BlackCode, "Chess Program — Black: choose Q, H, E or F"},
        {Phase::ExitQuestion, WhiteCode, WhiteCode, "Chess Program — Esc again to leave"},
        {Phase::ExitQuestion, BlackCode, EmptyCode, "Chess Program — Esc again to leave"},
        {Phase::Exited, WhiteCode, WhiteCode, "Chess Program"},
    };
    for (const TitleCase& c : cases) {
        GameState state{};
        state.SideToMove = c.side_to_move;
        state.HoverSide = c.hover_side;
        EXPECT_EQ(WindowTitle(state, c.phase), c.title)
            << static_cast<int>(c.phase) << " " << c.side_to_move << " " << c.hover_side;
    }
}

// The title read where a played game waits: after a White move, and in
// White's promotion wait (the pawn's side is the one still to move there).
TEST(WindowTitleTest, FollowsAPlayedGame) {
    struct Played {
        std::string keys;
        std::string title;
    };
    const std::string promotion = GameScript("to_promotion.keys");
    const std::vector<Played> cases = {
        {"", "Chess Program — White to move"},
        {"Down Down Down Space Up Up Space", "Chess Program — Black to move"},
        {"Down Down Down Space", "Chess Program — White to move"},
        {"Esc", "Chess Program — Esc again to leave"},
        {promotion, "Chess Program — White: choose Q, H, E or F"},
        {promotion + " Q", "Chess Program — Black to move"},
    };
    for (const Played& c : cases) {
        RunnerGame played;
        played.Play(c.keys);
        EXPECT_EQ(WindowTitle(played.game().state, played.game().phase), c.title) << c.keys;
    }
}

}  // namespace
}  // namespace chess::test
