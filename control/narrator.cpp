#include "control/narrator.h"

#include "control/speech.h"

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
    before_ = state;
    before_phase_ = phase;
    return text;
}

void Narrator::KeyHandedOut(const std::string& key) {
    if (key.empty() || !before_) return;
    key_ = key;
    key_pending_ = true;
}

}  // namespace chess
