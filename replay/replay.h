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

#include "replay/replay_session.h"

namespace chess {

struct ReplayOptions {
    std::optional<std::string> keys;       // --keys TEXT
    std::optional<std::string> keys_file;  // --keys-file FILE ("-": standard input)
    std::optional<std::string> screen;     // --screen OUT.png
    std::optional<std::string> state;      // --state OUT.json
    std::optional<std::string> trace;      // --trace OUT.jsonl
    std::optional<std::string> speech;     // --speech OUT.txt
    bool help = false;
};

inline constexpr std::string_view kReplayUsage =
    "usage: chessboard-replay (--keys TEXT | --keys-file FILE) [--screen OUT.png] "
    "[--state OUT.json] [--trace OUT.jsonl] [--speech OUT.txt]\n";

// What --help prints after the usage: what each option does, the key
// tokens and the exit status.
std::string ReplayHelp();

// The options, or what is wrong with the command line. `args` excludes the
// program name.
std::variant<ReplayOptions, std::string> ParseReplayArgs(const std::vector<std::string>& args);

// The whole tool. Exit status 0 after a run, 1 when the keys file cannot be
// read or an output cannot be written, 2 for a usage error, an output that
// is the keys file, or an unknown key token. On any failure no output file
// is written. `in` is read for `--keys-file -`; messages go to `err`, the
// usage for --help to `out`. The script is read twice, first to check every
// token, then to play it; a script that cannot be read again (a pipe, the
// stream) is kept in a temporary file meanwhile, so memory stays the same
// whatever its length.
int RunReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err);
// The same, reading `--keys-file -` from the file descriptor `in_fd` (the
// program's standard input), whose read errors are reported as such.
int RunReplay(const std::vector<std::string>& args, int in_fd, std::ostream& out,
              std::ostream& err);

}  // namespace chess
