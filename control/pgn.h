// A game's record as PGN, for other chess programs: the Seven Tag Roster and
// the moves in SAN, in standard chess's coordinates (control/standard_chess.h).
// The game allows moves standard chess forbids (a King left attacked or
// taken, castling out of or through an attack): the movetext ends before
// the first of them, with a comment that names it and the rest of the
// game's moves as a second comment, so that a reader takes all that is
// written and nothing of the game is lost.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "control/game_record.h"

namespace chess {

inline constexpr std::string_view kUnknownPgnDate = "????.??.??";

// The PGN text of a game, ending in a line feed and an empty line; every
// line at most kPgnLineLength characters. `date` is the Date tag's value.
std::string Pgn(const GameRecord& record, std::string_view date = kUnknownPgnDate);
inline constexpr std::size_t kPgnLineLength = 79;

// The FEN of the position after the record's last complete move, and a line
// feed.
std::string FenLine(const GameRecord& record);

// A move written whole, for the comment after the first move standard chess
// forbids: "Ng1-f3", "Qd1xe8", "b7-b8=Q", "O-O".
std::string LongAlgebraic(const RecordedMove& move);

// How many of the record's moves standard chess allows before the first it
// forbids (all of them when it forbids none).
std::size_t StandardMoveCount(const GameRecord& record);

// The day a kept game ended, as a Date tag's value, from its file's name
// (a path or a name: "2026-12-25T183207Z-001.keys" ended on "2026.12.25");
// nothing for a name that does not hold one.
std::optional<std::string> KeptGameDate(std::string_view file);

}  // namespace chess
