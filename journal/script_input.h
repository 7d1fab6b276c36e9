// A key script played as the game takes its keys: each Next returns the
// next token's key or press, read as it is needed, so a script of any
// length takes the same memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "journal/key_script.h"
#include "platform/pointer.h"

namespace chess {

class ScriptInput {
public:
    explicit ScriptInput(KeyScriptReader& reader) : reader_(reader) {}

    // The next token's key or press; nothing once the script is over.
    std::optional<Input> Next();

    // The token of the input handed out last.
    std::string_view token() const { return reader_.token(); }
    std::size_t inputs_read() const { return read_; }
    // Whether the script is over.
    bool done() const { return done_; }
    // Whether it ended on a bad token or a read error rather than at its end.
    bool stopped() const { return stopped_; }

private:
    KeyScriptReader& reader_;
    std::size_t read_ = 0;
    bool done_ = false;
    bool stopped_ = false;
};

}  // namespace chess
