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

#include "control/pointer.h"
#include "model/game.h"
#include "platform/screen.h"
#include "platform/scripted_input.h"
#include "replay/key_script.h"

namespace chess {

// A game on a fixed script of keys and presses. Not copyable: the game
// refers to the session's own screen and keyboard.
class ReplaySession {
public:
    // Called as the game reads a key, before the poll returns it, with the
    // key's token; for a key that a press turned into, also with the press's
    // token. A press that turns into nothing is reported once, with no key.
    using ReadHook = std::function<void(const Game& game, std::optional<std::string_view> token,
                                        std::optional<std::string_view> press)>;

    explicit ReplaySession(KeyScript script);
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Runs from start-up until the keys run out (the game stays in the wait
    // that found none) or the game exits (phase Exited). Runs once.
    void Run(const ReadHook& on_read = {});

    const Game& game() const { return game_; }
    const Screen& screen() const { return screen_; }
    // Tokens read so far, a press counted once.
    std::size_t tokens_read() const { return input_.inputs_read(); }

private:
    KeyScript script_;
    Screen screen_;
    ScriptedInput input_;
    PointerKeyboard keyboard_;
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

// --help: the usage, then the tokens of a script.
inline constexpr std::string_view kReplayTokens =
    "tokens, separated by white space; # starts a comment to the end of the line:\n"
    "  Up Down Right Left, F1 .. F10, Home End PgUp PgDn Ins Del,\n"
    "  Space Esc Enter Tab Backspace     those keys\n"
    "  one printable character           itself, as typed (Q and q differ)\n"
    "  Click:X,Y  RightClick:X,Y         a press of the primary or secondary button at\n"
    "                                    picture pixel X (0..639), Y (0..349), turned into\n"
    "                                    keys as the window does\n";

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
