// The words a replay says, for --speech: one line for each trace line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "control/game.h"
#include "control/narrator.h"

namespace chess {

class SpeechLines {
public:
    // The line for a trace line taken now, as the game reads the key of
    // `token` (nothing for a press that gave no key): what was said since
    // the line before, and a line feed.
    std::string AtRead(const Game& game, std::optional<std::string_view> token);
    // The line for the end of the run.
    std::string AtEnd(const Game& game);

private:
    Narrator narrator_;
};

}  // namespace chess
