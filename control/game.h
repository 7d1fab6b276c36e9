// A running game: its state, the screen it draws on, and the wait it is in
// between two keys. The rules in model/ see only the state; control/ hands
// them the rest. Nothing here waits: the game is handed each key
// (control/main_loop.h) and returns.
#pragma once

#include <memory>

#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

// Where the game waits for its next key.
enum class Phase { Main, Promotion, ExitQuestion, Exited };

// A key wait of the game: the state it waits in and which wait it is.
struct KeyWait {
    const GameState& state;
    Phase phase;
};

// Checks the invariants after every cycle (checks/cycle_check.h), in the
// builds that check them.
class CycleCheck;

struct Game {
    explicit Game(Screen& screen_) : screen(screen_) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    KeyWait wait() const { return KeyWait{state, phase}; }

    GameState state{};
    Screen& screen;
    Phase phase = Phase::Main;
    // Set by the first cycle in the builds that check the invariants.
    std::unique_ptr<CycleCheck, void (*)(CycleCheck*)> check{nullptr, nullptr};
};

}  // namespace chess
