// The words said as a game is played: the narrator follows the game from key
// wait to key wait and says what each key did (control/speech.h). The
// runner tells it of every live key and of the wait the game then reaches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    // `last_move` is what the question of the last move answers.
    std::string AtKeyWait(const GameState& state, Phase phase, std::string_view last_move = {});
    // The key the game was handed at the wait last reported.
    void KeyHandedOut(const std::string& key);
    // The key handed out typed a square (a file letter, then this rank
    // digit): it is said as the square the cursor came to.
    void SquareTyped() { square_typed_ = true; }

private:
    enum class Opening { Start, Resume, Done };

    Opening opening_ = Opening::Start;
    std::optional<GameState> before_;
    Phase before_phase_ = Phase::Main;
    std::string key_;
    bool key_pending_ = false;
    bool square_typed_ = false;
};

// The last move of the game, in words, for the question that asks for it:
// told of every key the game reads (resumed ones too), it keeps a copy of
// the state only at a put-down.
class LastMove {
public:
    // Before the game acts on `key` in `wait`.
    void Before(const std::string& key, const KeyWait& wait);
    // After it, in the state and phase it left.
    void After(const GameState& state, Phase phase);
    const std::string& words() const { return words_; }

private:
    std::optional<GameState> put_down_;
    bool promoting_ = false;
    bool choosing_ = false;
    std::string words_;
};

}  // namespace chess
