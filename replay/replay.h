// The replay tool: the headless game run (replay_session.h) on a script of
// keys, and the command line around it that writes the picture, state and
// trace.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/progress.h"
#include "replay/replay_session.h"

namespace chess {

struct ReplayOptions {
    std::optional<std::string> keys;       // --keys TEXT
    std::optional<std::string> keys_file;  // --keys-file FILE ("-": standard input)
    std::optional<std::string> screen;     // --screen OUT.png ("-": standard output)
    std::optional<std::string> state;      // --state OUT.json ("-": standard output)
    std::optional<std::string> trace;      // --trace OUT.jsonl ("-": standard output)
    std::optional<std::string> speech;     // --speech OUT.txt ("-": standard output)
    std::optional<std::string> pgn;        // --pgn OUT.pgn ("-": standard output)
    std::optional<std::string> fen;        // --fen OUT.fen ("-": standard output)
    bool help = false;
    bool version = false;  // --version
};

inline constexpr std::string_view kReplayUsage =
    "usage: chessboard-replay (--keys TEXT | --keys-file FILE) [--screen OUT.png] "
    "[--state OUT.json] [--trace OUT.jsonl] [--speech OUT.txt] [--pgn OUT.pgn] [--fen OUT.fen]\n";

// The options that name an output, in the order they are written.
std::vector<const std::optional<std::string>*> OutputOptions(const ReplayOptions& options);

// What --help prints after the usage: what each option does, the key
// tokens and the exit status.
std::string ReplayHelp();

// The options, or what is wrong with the command line. `args` excludes the
// program name.
std::variant<ReplayOptions, std::string> ParseReplayArgs(const std::vector<std::string>& args);

// The whole tool. Exit status 0 after a run, 1 when the keys file cannot be
// read or an output cannot be written, 2 for a usage error, an output that
// is the keys file, two outputs on one file or pipe, or an unknown key
// token. On any failure no output file is written or changed: the outputs
// are put in place only when every one is complete, and a file one of them
// replaced is put back when a later one cannot be. `in` is read for
// `--keys-file -`, the output "-" goes to `out`, as do the --help and
// --version texts (status 1 when it cannot take them); messages, and the
// progress line of a long run on a terminal, go to `err`. The script is
// read twice, first to check every token, then to play it; a script that
// cannot be read again (a pipe, the stream) is kept in a temporary file
// meanwhile, so memory stays the same whatever its length. Standard output
// gets its bytes once every output file is complete, and before they are
// put in place, so that when it cannot take them no file is written.
int RunReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err, const ProgressOptions& progress = {});
// The same on the program's standard input and output, the file
// descriptors `in_fd` and `out_fd` (-1 for one that was closed), whose
// errors are reported as such.
int RunReplay(const std::vector<std::string>& args, int in_fd, int out_fd, std::ostream& err,
              const ProgressOptions& progress = {});

}  // namespace chess
