// A game from start-up on any keyboard, with the invariants checked after
// every cycle's refresh and once in every promotion wait and exit question.
// The picture is looked at in full once, then only where it changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks/invariants.h"
#include "control/game.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace chess {

class CheckedGame {
public:
    // `keys` ends the game by throwing KeysExhausted from a poll.
    explicit CheckedGame(GameKeys& keys) : tap_(*this, keys), game_(screen_, tap_) {}
    explicit CheckedGame(Keyboard& keys)
        : plain_(std::in_place, &keys), tap_(*this, *plain_), game_(screen_, tap_) {}
    CheckedGame(const CheckedGame&) = delete;
    CheckedGame& operator=(const CheckedGame&) = delete;

    // Start-up, then cycles until the keys run out, the game exits or a
    // check fails. Returns the faults of the first check that found any,
    // with the cycle they came in. Plays once.
    std::vector<std::string> Play();

    const Game& game() const { return game_; }
    const Screen& screen() const { return screen_; }
    std::uint64_t cycles() const { return cycles_; }
    // Polls that returned a key, and all polls.
    std::uint64_t keys_read() const { return tap_.keys_read(); }
    std::uint64_t polls() const { return tap_.polls(); }

private:
    // Hands the keys through; on the first poll of a wait inside a command
    // it checks the game first.
    class Tap final : public GameKeys {
    public:
        Tap(CheckedGame& owner, GameKeys& keys) : owner_(owner), keys_(keys) {}
        std::string NextKey(const KeyWait& wait) override;
        std::uint64_t keys_read() const { return keys_read_; }
        std::uint64_t polls() const { return polls_; }
        void NewCycle() { checked_wait_ = false; }

    private:
        CheckedGame& owner_;
        GameKeys& keys_;
        bool checked_wait_ = false;
        std::uint64_t keys_read_ = 0;
        std::uint64_t polls_ = 0;
    };

    struct Broken {
        std::vector<std::string> faults;
    };

    Screen screen_;
    PictureWatch watch_;
    std::optional<PlainKeys> plain_;
    Tap tap_;
    Game game_;
    std::uint64_t cycles_ = 0;
    bool played_ = false;
};

}  // namespace chess
