/*
 * Plays a script one token per poll, then passes polling on to `then_`, or throws when there is
 * none.
 */
#include "journal/script_input.h"

#include "platform/scripted_keyboard.h"

namespace chess {

Input ScriptInput::PollInput() {
    if (!done_) {
        switch (reader_.Next()) {
            case KeyScriptReader::Status::Token:
                ++read_;
                return reader_.input();
            case KeyScriptReader::Status::End:
                done_ = true;
                if (then_ == nullptr) throw KeysExhausted{};
                break;
            case KeyScriptReader::Status::BadToken:
            case KeyScriptReader::Status::ReadFailed:
                // Set before the throw, so a further poll does not read again but throws
                // KeysExhausted.
                done_ = true;
                stopped_ = true;
                if (then_ == nullptr) throw ScriptStopped{};
                break;
        }
    }
    if (then_ == nullptr) throw KeysExhausted{};
    return then_->PollInput();
}

}  // namespace chess
