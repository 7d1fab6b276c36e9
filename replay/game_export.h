// A game's record from its keys, played headless; and `chessboard --pgn`,
// which writes a kept game's or a key script's PGN with no display.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "control/game_record.h"
#include "replay/replay_session.h"

namespace chess {

// Runs the session from start-up (ReplaySession::Run) and records the game
// in `record`, also calling `on_read` for each key read. Returns what Run
// does.
bool RunRecorded(ReplaySession& session, GameRecord& record,
                 const ReplaySession::ReadHook& on_read = {});

// `chessboard --pgn [GAME]`: the PGN of GAME, a kept game's file or any key
// script ("-" reads standard input, `in_fd`; nothing: the newest kept game
// in the journal's folder, `folder`), written to `out`. Its Date is the
// day the game ended when the file's name holds it. Exit status 0; 1 when
// there is no such game, it cannot be read or the PGN cannot be written; 2
// for a token that names no key. Each problem is one line to `say`.
int WriteGamePgn(const std::optional<std::string>& game, const std::optional<std::string>& folder,
                 int in_fd, std::ostream& out, const std::function<void(const std::string&)>& say);

}  // namespace chess
