#include "replay/replay_session.h"

#include <string>
#include <utility>

#include "platform/keys.h"
#include "platform/scripted_keyboard.h"

namespace chess {

Input ReplayInput::PollInput() {
    if (stream_) return stream_->PollInput();
    if (read_ >= script_.inputs.size()) throw KeysExhausted{};
    return script_.inputs[read_++];
}

std::string_view ReplayInput::token() const {
    if (stream_) return stream_->token();
    return script_.tokens[read_ - 1];
}

ReplaySession::ReplaySession(KeyScript script)
    : input_(std::move(script)), runner_(screen_, input_) {}

ReplaySession::ReplaySession(KeyScriptReader& reader) : input_(reader), runner_(screen_, input_) {}

bool ReplaySession::Run(const ReadHook& on_read) {
    runner_.SetKeyHook([this, &on_read](const std::string& key, const PointerPress* press) {
        if (!on_read) return;
        // The token of the input handed out last: the key's own, or the
        // press it came from.
        const std::string_view token = input_.token();
        if (press == nullptr) {
            on_read(game(), token, std::nullopt);
        } else if (key.empty()) {
            on_read(game(), std::nullopt, token);
        } else {
            const std::string name = KeyName(key);
            on_read(game(), std::string_view(name), token);
        }
    });
    bool complete = true;
    try {
        runner_.Play(AtGameEnd::Return);
    } catch (const KeysExhausted&) {
        // The game stays in the wait that found no key.
    } catch (const ScriptStopped&) {
        complete = false;
    }
    runner_.SetKeyHook({});
    return complete;
}

}  // namespace chess
