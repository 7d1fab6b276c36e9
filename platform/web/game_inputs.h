// A game's text as the tab has it (its journal, a kept game, a keys file)
// read into the inputs that play it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/pointer.h"

namespace chess::web {

// The inputs of a journal's keys, or of a key script's keys and presses;
// nothing for a text that is neither. A byte order mark at the start goes,
// and the last token is whole though no line end follows it.
std::optional<std::vector<Input>> InputsOf(std::string_view text);

}  // namespace chess::web
