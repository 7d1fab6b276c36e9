// The game's state as JSON: the state file of a replay and the lines of its
// trace. The object holds "Phase", the numbers, the key strings, both piece
// tables, the target list and the board squares of the map, in that order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/game.h"

namespace chess {

// "main", "promotion", "exit-question" or "exited".
std::string_view PhaseName(Phase phase);

// A JSON string literal, quotes included. `"`, `\` and every byte below 32,
// 127 and above are written as escapes (\u00XX), so NUL is \u0000.
std::string JsonString(std::string_view text);

// The state object, one member a line, with a final newline.
std::string StateJson(const Game& game);

// One trace line: the state object on one line with "Key" holding the token
// (or null at the end of a run, and for a press that gave no key), then, for
// a key that came from a press, "Press" with the press's token; and a final
// newline.
std::string TraceLine(const Game& game, std::optional<std::string_view> key,
                      std::optional<std::string_view> press = std::nullopt);

}  // namespace chess
