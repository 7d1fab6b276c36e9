// A game from start-up on a list of keys, or on keys read one at a time from
// the game as it stands, with the invariants checked after every cycle's
// refresh and once in every promotion wait and exit question. The picture is
// looked at in full once, then only where it changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/invariants.h"
#include "control/game.h"
#include "platform/screen.h"

namespace chess {

class CheckedGame {
public:
    // The next key for the game as it stands (game()); nothing ends the play.
    using NextKey = std::function<std::optional<std::string>()>;

    CheckedGame() : game_(screen_) {}
    CheckedGame(const CheckedGame&) = delete;
    CheckedGame& operator=(const CheckedGame&) = delete;

    // Start-up, then each key handed to the wait the game is in, until the
    // keys run out, the game is left or a check fails. Returns the faults
    // of the first check that found any, with the cycle they came in. Plays
    // once.
    std::vector<std::string> Play(const NextKey& next_key);
    std::vector<std::string> Play(const std::vector<std::string>& keys);

    const Game& game() const { return game_; }
    const Screen& screen() const { return screen_; }
    std::uint64_t cycles() const { return cycles_; }
    // Keys handed to the game, and those of them that were not empty.
    std::uint64_t keys_played() const { return keys_played_; }
    std::uint64_t keys_read() const { return keys_read_; }

private:
    std::vector<std::string> Check(CheckPoint point, const std::string& where);

    Screen screen_;
    PictureWatch watch_;
    Game game_;
    std::uint64_t cycles_ = 0;
    std::uint64_t keys_played_ = 0;
    std::uint64_t keys_read_ = 0;
    bool played_ = false;
};

}  // namespace chess
