/*
 * Feeds a script's inputs to the game runner one at a time until they run out or the game exits,
 * while a key hook tells the caller what the game is reading.
 */
#include "replay/replay_session.h"

#include <string>
#include <utility>

#include "platform/keys.h"

namespace chess {

std::optional<Input> ReplayInput::Next() {
    if (stream_) return stream_->Next();
    if (read_ >= script_.inputs.size()) return std::nullopt;
    return script_.inputs[read_++];
}

// Needs an input already handed out by Next(): read_ is one past it, so after the first input the
// index is 0.
std::string_view ReplayInput::token() const {
    if (stream_) return stream_->token();
    return script_.tokens[read_ - 1];
}

ReplaySession::ReplaySession(KeyScript script)
    : input_(std::move(script)), runner_(screen_, AtGameEnd::Return) {}

ReplaySession::ReplaySession(KeyScriptReader& reader)
    : input_(reader), runner_(screen_, AtGameEnd::Return) {}

bool ReplaySession::Run(const ReadHook& on_read) {
    if (on_read) {
        runner_.SetKeyHook([this, &on_read](const std::string& key, const PointerPress* press) {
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
    }
    runner_.Start();
    // The next input is taken only after Play returns, so token() stays the press's own for all
    // the keys it turns into.
    while (std::optional<Input> input = input_.Next()) {
        if (runner_.Play(*input) == Next::Exit) break;
    }
    // The hook refers to the caller's on_read, which need not outlive Run.
    runner_.SetKeyHook({});
    return !input_.stopped();
}

}  // namespace chess
