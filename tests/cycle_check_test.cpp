// The invariants inside the programs: a broken rule stops the program with
// its cycle and faults; MainLoop checks after every cycle only in builds
// with CHESS_CHECK_INVARIANTS.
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

// Down arrows; on its second poll it also breaks a rule no key can.
class BreakingKeyboard final : public Keyboard {
public:
    GameState* state = nullptr;
    std::string PollKey() override {
        if (++polls_ == 2) state->QueenCount = 11;
        if (polls_ > 4) throw KeysExhausted{};
        return ExtendedKey(kDownCode);
    }

private:
    int polls_ = 0;
};

TEST(MainLoopCheckTest, StopsAtTheFirstBrokenRuleOnlyWhenBuiltToCheck) {
    auto play = [] {
        Screen screen;
        BreakingKeyboard keys;
        Game game(screen, keys);
        keys.state = &game.state;
        try {
            MainLoop(game);
        } catch (const KeysExhausted&) {
        }
        return game.state.QueenCount;
    };
    if (CHESS_CHECK_INVARIANTS) {
        EXPECT_DEATH(play(), "^broken game invariant after cycle 3:\n  QueenCount is 11\n$");
    } else {
        EXPECT_EQ(play(), 11);  // nothing looked
    }
}

}  // namespace
}  // namespace chess::test
