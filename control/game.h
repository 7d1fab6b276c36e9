// A running game: its state, and the screen and keys it plays on. The
// rules in model/ see only the state; control/ hands them the rest.
#pragma once

#include <optional>
#include <string>

#include "model/game_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace chess {

// Where the game waits for its next key.
enum class Phase { Main, Promotion, ExitQuestion, Exited };

// A key wait of the game: the state it waits in and which wait it is. A
// source that turns presses into keys, or journals keys, reads what it needs
// from here at the moment the key is asked for.
struct KeyWait {
    const GameState& state;
    Phase phase;
};

// Where the game's keys come from, asked at each key wait. Returns the
// waiting key, or the empty string when none is waiting (the wait asks
// again; a source may sleep in here until something happens).
class GameKeys {
public:
    virtual ~GameKeys() = default;
    virtual std::string NextKey(const KeyWait& wait) = 0;
};

// A plain keyboard (platform/keyboard.h) as a key source: it needs no wait.
class PlainKeys final : public GameKeys {
public:
    explicit PlainKeys(Keyboard* keyboard) : keyboard_(keyboard) {}
    std::string NextKey(const KeyWait&) override { return keyboard_->PollKey(); }

private:
    Keyboard* keyboard_ = nullptr;
};

struct Game {
    Game(Screen& screen_, GameKeys& keys_) : screen(screen_), keys(keys_) {}
    // On a plain keyboard, asked as it is at every wait.
    Game(Screen& screen_, Keyboard& keyboard)
        : plain_(std::in_place, &keyboard), screen(screen_), keys(*plain_) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

private:
    std::optional<PlainKeys> plain_;

public:
    GameState state{};
    Screen& screen;
    GameKeys& keys;
    Phase phase = Phase::Main;

    // The next key, asked in the wait `phase` says.
    std::string NextKey() { return keys.NextKey(KeyWait{state, phase}); }
};

}  // namespace chess
