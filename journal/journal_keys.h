// A journal's keys read as a stream of tokens: only the keys are kept, not
// the tokens as written nor a script of them, so a start holds the journal's
// text and its keys and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace chess {

// The key of every token of `text`, or why it is no journal: a token that
// names no key (as Describe gives it), or a press token.
std::variant<std::vector<std::string>, std::string> JournalKeysOf(std::string_view text);

}  // namespace chess
