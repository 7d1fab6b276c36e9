// A key script played as the game asks for its keys: each poll returns the
// next token's key or press, read as it is needed, so a script of any
// length takes the same memory. Then, if there is one, another source (the
// player's own input), which is not asked while the script lasts.
#pragma once

#include <cstddef>
#include <string_view>

#include "journal/key_script.h"
#include "platform/pointer.h"

namespace chess {

// Thrown by a ScriptInput with nothing after it when the reader stops on a
// bad token or a read error.
struct ScriptStopped {};

class ScriptInput final : public InputSource {
public:
    // With nothing after it, the end of the script throws KeysExhausted and
    // a stop ScriptStopped; with `then`, both go on to `then`.
    explicit ScriptInput(KeyScriptReader& reader, InputSource* then = nullptr)
        : reader_(reader), then_(then) {}

    Input PollInput() override;

    // The token of the input handed out last.
    std::string_view token() const { return reader_.token(); }
    std::size_t inputs_read() const { return read_; }
    // Whether the script is over (inputs now come from `then`).
    bool done() const { return done_; }
    // Whether it ended on a bad token or a read error rather than at its end.
    bool stopped() const { return stopped_; }

private:
    KeyScriptReader& reader_;
    InputSource* then_ = nullptr;
    std::size_t read_ = 0;
    bool done_ = false;
    bool stopped_ = false;
};

}  // namespace chess
