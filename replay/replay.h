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
#include "control/pointer.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "journal/key_script.h"

namespace chess {

// The replay's input: each poll returns the next token's key or press, from
// a script in memory or read from a KeyScriptReader as the game asks for
// it. When the tokens run out the poll throws KeysExhausted; when the reader
// stops on a bad token or a read error it throws ScriptStopped.
class ReplayInput final : public InputSource {
public:
    explicit ReplayInput(KeyScript script) : script_(std::move(script)) {}
    explicit ReplayInput(KeyScriptReader& reader) : reader_(&reader) {}

    Input PollInput() override;
    // The token of the input handed out last.
    std::string_view token() const;
    std::size_t inputs_read() const { return read_; }

private:
    KeyScript script_;
    KeyScriptReader* reader_ = nullptr;
    std::size_t read_ = 0;
};

struct ScriptStopped {};

// A game on a script of keys and presses. Not copyable: the game refers to
// the session's own screen and keyboard.
class ReplaySession {
public:
    // Called as the game reads a key, before the poll returns it, with the
    // key's token; for a key that a press turned into, also with the press's
    // token. A press that turns into nothing is reported once, with no key.
    using ReadHook = std::function<void(const Game& game, std::optional<std::string_view> token,
                                        std::optional<std::string_view> press)>;

    // The whole script at hand.
    explicit ReplaySession(KeyScript script);
    // Tokens read as the game asks for them; the reader must outlive Run.
    explicit ReplaySession(KeyScriptReader& reader);
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Runs from start-up until the keys run out (the game stays in the wait
    // that found none) or the game exits (phase Exited). Runs once. Returns
    // false when the reader stopped on a bad token or a read error instead.
    bool Run(const ReadHook& on_read = {});

    const Game& game() const { return game_; }
    const Screen& screen() const { return screen_; }
    // Tokens read so far, a press counted once.
    std::size_t tokens_read() const { return input_.inputs_read(); }

private:
    Screen screen_;
    ReplayInput input_;
    PointerKeyboard keyboard_;
    Game game_;
};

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
