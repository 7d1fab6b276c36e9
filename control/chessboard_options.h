// The desktop program's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace chess {

struct ChessboardOptions {
    bool help = false;                     // --help
    bool new_game = false;                 // --new (also implied by --keys-file)
    std::optional<std::string> keys_file;  // --keys-file FILE ("-": standard input)
    bool speak = false;                    // --speak
    bool games = false;                    // --games: list the kept games and exit
    bool pgn = false;                      // --pgn [GAME]: write a game's PGN and exit
    std::optional<std::string> pgn_game;   // its GAME ("-": standard input; none: the newest kept)
    bool review = false;                   // --review [GAME]: step through a game, read-only
    std::optional<std::string> review_game;  // its GAME (none: the newest kept)
};

inline constexpr std::string_view kChessboardUsage =
    "usage: chessboard [--new] [--keys-file FILE] [--speak]\n"
    "       chessboard --games\n"
    "       chessboard --pgn [GAME]\n"
    "       chessboard --review [GAME] [--speak]\n"
    "\n"
    "Two players, one keyboard: arrow keys move the cursor, Space picks a piece\n"
    "up and puts it down, F1 turns the board, F2 shows the moves, Esc Esc leaves.\n"
    "By ear (--speak): a file letter and a rank digit go to that square; o, l, t,\n"
    "m, K Q R B N P, r and v ask the board (the square, the last move, whose turn,\n"
    "the piece's moves, where pieces stand, the rank, the file); ? lists the keys,\n"
    "F3 says the position, and any key stops the words.\n"
    "Every key is kept in $XDG_STATE_HOME/chessboard/game.keys (by default\n"
    "~/.local/state/chessboard/): a game closed before Esc Esc goes on where it\n"
    "was at the next start. Every game left by Esc Esc, --new or --keys-file is\n"
    "kept in games/ there (the newest 100); the last one left by Esc Esc is also\n"
    "last.keys.\n"
    "\n"
    "  --new             start a new game; the unfinished one is kept in games/\n"
    "  --keys-file FILE  start a new game by playing the keys in FILE (key tokens\n"
    "                    as chessboard-replay reads them; - for standard input),\n"
    "                    then go on live; the unfinished one is kept in games/\n"
    "  --games           list the kept games, newest first, and exit\n"
    "  --pgn [GAME]      write the PGN of GAME (a kept game's file or any key\n"
    "                    script; - for standard input; by default the newest kept\n"
    "                    game) to standard output for other chess programs, and\n"
    "                    exit; no display is needed\n"
    "  --review [GAME]   step through GAME (as for --pgn) in the window, read-only:\n"
    "                    Left and Right a move back or on, Home and End its start\n"
    "                    and end, Esc leaves; the game in progress is untouched\n"
    "  --speak           say every key's effect aloud through speech-dispatcher,\n"
    "                    for playing without seeing the board\n"
    "  --help            show this help and exit\n";

// One line of --games for a kept game: its file (a path), when it ended
// (read from the file's name), its keys and whose move it is after them; `keys` null
// for a file that cannot be read as a journal.
std::string KeptGameLine(std::string_view file, const std::vector<std::string>* keys);

// The options, or a one-line message saying what is wrong. `args` excludes
// the program name.
std::variant<ChessboardOptions, std::string> ParseChessboardArgs(
    const std::vector<std::string>& args);

}  // namespace chess
