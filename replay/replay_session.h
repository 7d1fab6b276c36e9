// The headless game run: the game from start-up on a script of keys and
// presses, played by the game runner with no journal, until the keys run
// out or the game is left.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "control/game.h"
#include "control/runner.h"
#include "journal/key_script.h"
#include "journal/script_input.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace chess {

// The replay's input: the next token's key or press, from a script in
// memory or read from a KeyScriptReader as the game takes them; nothing
// once the tokens run out or the reader stops on a bad token or a read
// error (stopped()).
class ReplayInput {
public:
    explicit ReplayInput(KeyScript script) : script_(std::move(script)) {}
    explicit ReplayInput(KeyScriptReader& reader) : stream_(std::in_place, reader) {}

    std::optional<Input> Next();
    // The token of the input handed out last.
    std::string_view token() const;
    std::size_t inputs_read() const { return stream_ ? stream_->inputs_read() : read_; }
    bool stopped() const { return stream_ && stream_->stopped(); }

private:
    KeyScript script_;
    std::optional<ScriptInput> stream_;
    std::size_t read_ = 0;
};

// A game on a script of keys and presses. Not copyable: the game refers to
// the session's own screen and input.
class ReplaySession {
public:
    // Called as the game reads a key, before the game acts on it, with the
    // key's token; for a key that a press turned into, also with the press's
    // token. A press that turns into nothing is reported once, with no key.
    using ReadHook = std::function<void(const Game& game, std::optional<std::string_view> token,
                                        std::optional<std::string_view> press)>;

    // The whole script at hand.
    explicit ReplaySession(KeyScript script);
    // Tokens read as the game takes them; the reader must outlive Run.
    explicit ReplaySession(KeyScriptReader& reader);
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Runs from start-up until the keys run out (the game stays in the wait
    // it is in) or the game exits (phase Exited). Runs once. Returns false
    // when the reader stopped on a bad token or a read error instead.
    bool Run(const ReadHook& on_read = {});
    // Where the words said as the game is played go (the spoken board):
    // set before Run.
    void SetSpeech(GameRunner::Say say) { runner_.SetSpeech(std::move(say)); }

    const Game& game() const { return runner_.game(); }
    const Screen& screen() const { return screen_; }
    // Tokens read so far, a press counted once.
    std::size_t tokens_read() const { return input_.inputs_read(); }

private:
    Screen screen_;
    ReplayInput input_;
    GameRunner runner_;
};

}  // namespace chess
