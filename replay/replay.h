// The headless run: the game from start-up on a script of keys, and the
// command line tool around it that writes the picture, state and trace.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "control/game.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "replay/key_script.h"

namespace chess {

// A game on a fixed script of keys. Not copyable: the game refers to the
// session's own screen and keyboard.
class ReplaySession {
public:
    // Called as the game reads a key, before the poll returns it, with the
    // key's token.
    using ReadHook = std::function<void(const Game& game, std::string_view token)>;

    explicit ReplaySession(KeyScript script);
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Runs from start-up until the keys run out (the game stays in the wait
    // that found none) or the game exits (phase Exited). Runs once.
    void Run(const ReadHook& on_read = {});

    const Game& game() const { return game_; }
    const Screen& screen() const { return screen_; }
    std::size_t keys_read() const { return keyboard_.keys_read(); }

private:
    KeyScript script_;
    Screen screen_;
    ScriptedKeyboard keyboard_;
    Game game_;
};

struct ReplayOptions {
    std::optional<std::string> keys;       // --keys TEXT
    std::optional<std::string> keys_file;  // --keys-file FILE ("-": standard input)
    std::optional<std::string> screen;     // --screen OUT.png
    std::optional<std::string> state;      // --state OUT.json
    std::optional<std::string> trace;      // --trace OUT.jsonl
    bool help = false;
};

inline constexpr std::string_view kReplayUsage =
    "usage: chessboard-replay (--keys TEXT | --keys-file FILE) [--screen OUT.png] "
    "[--state OUT.json] [--trace OUT.jsonl]\n";

// The options, or what is wrong with the command line. `args` excludes the
// program name.
std::variant<ReplayOptions, std::string> ParseReplayArgs(const std::vector<std::string>& args);

// The whole tool. Exit status 0 after a run, 1 when the keys file cannot be
// read or an output cannot be written, 2 for a usage error or an unknown key
// token. On any failure no output file is left. `in` is read for
// `--keys-file -`; messages go to `err`, the usage for --help to `out`.
int RunReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace chess
