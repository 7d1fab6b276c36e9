// A kept game stepped through, read-only: the game's own picture after each
// of its moves, one move back or on at a key. Nothing of it is journalled.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "control/game.h"
#include "control/runner.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace chess {

class Review {
public:
    // The game of `inputs` (a journal's keys, or a script's keys and
    // presses), played as the game runner plays them, shown at its end.
    Review(Screen& screen, std::vector<Input> inputs);
    Review(const Review&) = delete;
    Review& operator=(const Review&) = delete;

    // Left and Right: a move back or on; Home and End: the start and the
    // last move; Esc: false, the review is left. Any other key does
    // nothing.
    bool Key(const std::string& key);
    // Shows the position after move `move` (0: the start), the game's own
    // picture as its keys up to that move left it.
    void Show(std::size_t move);

    std::size_t moves() const { return ends_.size(); }
    std::size_t move() const { return move_; }
    const Game& game() const { return runner_.game(); }
    // "Move 12 of 40 — Left/Right, Esc to leave".
    std::string Title() const;
    // The move shown, for a listener: "move 12 of 40, pawn e2 to e4".
    std::string Words() const;

private:
    std::vector<Input> inputs_;
    GameRunner runner_;
    std::string said_;
    // After each move: how many inputs end it, and its words.
    std::vector<std::size_t> ends_;
    std::vector<std::string> words_;
    std::size_t move_ = 0;
};

}  // namespace chess
