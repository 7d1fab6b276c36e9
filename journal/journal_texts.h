// The lines the journal's users share: the header every journal the game
// writes starts with, and what is said when a game goes unjournalled.
#pragma once

#include <string_view>

namespace chess {

// "# chessboard VERSION key journal".
extern const std::string_view kJournalHeader;
// Said after why a journal cannot be written.
inline constexpr std::string_view kNotJournalled = "; this game is not journalled";

}  // namespace chess
