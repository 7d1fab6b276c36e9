/*
 * Defines the header, with CHESS_VERSION joined in as a string literal.
 */
#include "journal/journal_texts.h"

namespace chess {

const std::string_view kJournalHeader = "# chessboard " CHESS_VERSION " key journal";

}  // namespace chess
