/*
 * Turns a series of key waits into spoken text by comparing the state at one wait with the state
 * at the next. A key is only remembered when it is handed out; its words come at the following
 * wait, once the game has acted on it. The key source drives this by reporting the wait, asking
 * the wrapped source, then reporting the key.
 */
#include "control/narrator.h"

#include "control/speech.h"
#include "platform/keys.h"

namespace chess {

void Narrator::NewGame() {
    opening_ = Opening::Start;
    before_.reset();
    key_pending_ = false;
}

void Narrator::Resumed() {
    NewGame();
    opening_ = Opening::Resume;
}

std::string Narrator::AtKeyWait(const GameState& state, Phase phase) {
    std::string text;
    if (opening_ == Opening::Start) {
        text = SpeechForWait(state, phase);
    } else if (opening_ == Opening::Resume) {
        text = "game resumed, " + SpeechForWait(state, phase);
    } else if (key_pending_ && before_) {
        text = SpeechForKey(*before_, before_phase_, key_, state, phase);
    } else if (before_) {
        return text;  // the same wait, polled again: nothing new
    }
    opening_ = Opening::Done;
    key_pending_ = false;
    // A full copy, because the caller's state is the live one and the next key will change it.
    before_ = state;
    before_phase_ = phase;
    return text;
}

void Narrator::KeyHandedOut(const std::string& key) {
    if (key.empty() || !before_) return;
    key_ = key;
    key_pending_ = true;
}

void NarratingKeys::Start(bool resumed) {
    if (resumed) {
        narrator_.Resumed();
    } else {
        narrator_.NewGame();
    }
}

std::string NarratingKeys::NextKey(const KeyWait& wait) {
    if (!say_) return inner_.NextKey(wait);
    Speak(narrator_.AtKeyWait(wait.state, wait.phase));
    std::string key = inner_.NextKey(wait);
    if (key.empty()) return key;
    narrator_.KeyHandedOut(key);
    // Esc at the exit question ends the game before any other wait: its
    // words are said as it is handed out.
    if (wait.phase == Phase::ExitQuestion && key == std::string(1, kEscChar)) {
        // The key is already pending here, so this call compares the same state under the phase
        // Exited and yields "game over".
        Speak(narrator_.AtKeyWait(wait.state, Phase::Exited));
    }
    return key;
}

}  // namespace chess
