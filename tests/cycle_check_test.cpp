// The invariants inside the programs: a broken rule stops the program with
// its cycle and faults; the game checks after every cycle's refresh only in
// builds with CHESS_CHECK_INVARIANTS.
#include <string>

#include "checks/cycle_check.h"
#include "platform/keys.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

using CycleCheckTest = GameTest;

TEST_F(CycleCheckTest, HealthyCyclesPassAndABrokenRuleAborts) {
    StartAndWait();
    CycleCheck check;
    check.AfterRefresh(state, screen);
    check.AfterRefresh(state, screen);
    EXPECT_EQ(check.cycles(), 2u);

    state.QueenCount = 11;
    state.RookCount = 0;
    EXPECT_DEATH(check.AfterRefresh(state, screen),
                 "^broken game invariant after cycle 3:\n"
                 "  QueenCount is 11\n"
                 "  RookCount is 0\n$");
}

// Down arrows from start-up; after the first of them a rule is broken that
// no key can break, and the next cycle finds it.
TEST(GameCheckTest, StopsAtTheFirstBrokenRuleOnlyWhenBuiltToCheck) {
    auto play = [] {
        Screen screen;
        Game game(screen);
        Start(game);                            // cycle 1
        PlayKey(game, ExtendedKey(kDownCode));  // cycle 2
        game.state.QueenCount = 11;
        PlayKey(game, ExtendedKey(kDownCode));  // cycle 3
        PlayKey(game, ExtendedKey(kDownCode));
        return game.state.QueenCount;
    };
    if (CHESS_CHECK_INVARIANTS) {
        EXPECT_DEATH(play(), "^broken game invariant after cycle 3:\n  QueenCount is 11\n$");
    } else {
        EXPECT_EQ(play(), 11);  // nothing looked
    }
}

// A new game starts its count again: the check belongs to the game's start.
TEST(GameCheckTest, EachStartChecksAFreshGame) {
    auto play = [] {
        Screen screen;
        Game game(screen);
        Start(game);
        PlayKey(game, ExtendedKey(kDownCode));
        Start(game);  // cycle 1 of the next game
        game.state.RookCount = 0;
        PlayKey(game, ExtendedKey(kDownCode));  // cycle 2
        return game.state.RookCount;
    };
    if (CHESS_CHECK_INVARIANTS) {
        EXPECT_DEATH(play(), "^broken game invariant after cycle 2:\n  RookCount is 0\n$");
    } else {
        EXPECT_EQ(play(), 0);
    }
}

}  // namespace
}  // namespace chess::test
