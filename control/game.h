// A running game: its state, and the screen and keyboard it plays on. The
// rules in model/ see only the state; control/ hands them the rest.
#pragma once

#include "model/game_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace chess {

// Where the game waits for its next key.
enum class Phase { Main, Promotion, ExitQuestion, Exited };

struct Game {
    Game(Screen& screen_, Keyboard& keyboard_) : screen(screen_), keyboard(keyboard_) {}

    GameState state{};
    Screen& screen;
    Keyboard& keyboard;
    Phase phase = Phase::Main;
};

}  // namespace chess
