// The words said as a game is played: the narrator follows the game from key
// wait to key wait and says what each key did (control/speech.h). The
// runner tells it of every live key and of the wait the game then reaches.
#pragma once

#include <optional>
#include <string>

#include "control/game.h"
#include "model/game_state.h"

namespace chess {

class Narrator {
public:
    // A new game: its first wait says the side to move.
    void NewGame();
    // The game was resumed from its journal: its keys are not spoken, and the
    // first wait after them says "game resumed, " and the wait.
    void Resumed();

    // The game waits for a key, in this state and phase. Returns what is to
    // be said now (empty for nothing): the words for the key handed out at
    // the wait before, or the game's opening words. A wait told again
    // without a key in between says nothing more.
    std::string AtKeyWait(const GameState& state, Phase phase);
    // The key the game was handed at the wait last reported.
    void KeyHandedOut(const std::string& key);

private:
    enum class Opening { Start, Resume, Done };

    Opening opening_ = Opening::Start;
    std::optional<GameState> before_;
    Phase before_phase_ = Phase::Main;
    std::string key_;
    bool key_pending_ = false;
};

}  // namespace chess
