/*
 * Passes on the reader's inputs one at a time and reduces its endings to done_, with stopped_ also
 * set when a bad token or failed read cut the script short.
 */
#include "journal/script_input.h"

namespace chess {

std::optional<Input> ScriptInput::Next() {
    if (done_) return std::nullopt;
    switch (reader_.Next()) {
        case KeyScriptReader::Status::Token:
            ++read_;
            return reader_.input();
        case KeyScriptReader::Status::End:
            break;
        case KeyScriptReader::Status::BadToken:
        case KeyScriptReader::Status::ReadFailed:
            stopped_ = true;
            break;
    }
    done_ = true;
    return std::nullopt;
}

}  // namespace chess
