#include "control/review.h"

#include <algorithm>
#include <utility>

#include "platform/keys.h"

namespace chess {

Review::Review(Screen& screen, std::vector<Input> inputs)
    : inputs_(std::move(inputs)), runner_(screen, AtGameEnd::Return) {
    // The moves, from one pass over the inputs: a move ends when the game
    // waits in its main wait again with the other side to move; its words
    // are those said for the key that ended it.
    runner_.SetSpeech([this](const std::string& text) { said_ = text; });
    runner_.Start();
    int side = runner_.game().state.SideToMove;
    // A promotion's put-down, said before its letter is.
    std::string put_down;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (runner_.Play(inputs_[i]) == Next::Exit) break;
        const Game& game = runner_.game();
        if (game.phase == Phase::Promotion) put_down = said_.substr(0, said_.find(", choose"));
        if (game.phase == Phase::Main && game.state.SideToMove != side) {
            side = game.state.SideToMove;
            ends_.push_back(i + 1);
            words_.push_back(put_down.empty() ? said_ : put_down + ", " + said_);
            put_down.clear();
        }
    }
    runner_.SetSpeech({});
    Show(ends_.size());
}

void Review::Show(std::size_t move) {
    move_ = std::min(move, ends_.size());
    const std::size_t inputs = move_ == 0 ? 0 : ends_[move_ - 1];
    runner_.Start();
    for (std::size_t i = 0; i < inputs; ++i)
        runner_.Play(inputs_[i]);
}

bool Review::Key(const std::string& key) {
    if (key == std::string(1, kEscChar)) return false;
    if (IsExtendedKey(key, kLeftCode) && move_ > 0) Show(move_ - 1);
    if (IsExtendedKey(key, kRightCode) && move_ < ends_.size()) Show(move_ + 1);
    if (IsExtendedKey(key, kHomeCode) && move_ != 0) Show(0);
    if (IsExtendedKey(key, kEndCode) && move_ != ends_.size()) Show(ends_.size());
    return true;
}

std::string Review::Title() const {
    return "Move " + std::to_string(move_) + " of " + std::to_string(ends_.size()) +
           " \u2014 Left/Right, Esc to leave";
}

std::string Review::Words() const {
    const std::string of = " of " + std::to_string(ends_.size());
    if (move_ == 0) return "the start, move 0" + of;
    return "move " + std::to_string(move_) + of + ", " + words_[move_ - 1];
}

}  // namespace chess
