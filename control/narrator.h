// The words said as a game is played: the narrator follows the game from key
// wait to key wait and says what each key did (control/speech.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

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
    // the wait before, or the game's opening words. A wait polled again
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

// Keys that narrate the game they serve: at each key wait they tell the
// narrator the game's wait, pass on what is to be said, then hand out the
// key of the source they wrap. Placed under the journal's keys, they see
// only live keys; a game resumed from the journal is told at Start. With no
// `say` they only pass the keys on.
class NarratingKeys final : public GameKeys {
public:
    using Say = std::function<void(const std::string& text)>;

    explicit NarratingKeys(GameKeys& inner) : inner_(inner) {}

    void SetSay(Say say) { say_ = std::move(say); }
    // A game starts; `resumed` when its first keys come from a journal.
    void Start(bool resumed);

    std::string NextKey(const KeyWait& wait) override;

private:
    void Speak(const std::string& text) const {
        if (!text.empty() && say_) say_(text);
    }

    GameKeys& inner_;
    Say say_;
    Narrator narrator_;
};

}  // namespace chess
