/*
 * Puts the effect of keys into words by comparing the state before a key with the state after it.
 * Narrator expects AtKeyWait, then KeyHandedOut, then SquareTyped where it applies, then AtKeyWait
 * again; LastMove expects Before and After around each key.
 */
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
    // Has to follow NewGame, which sets Start.
    opening_ = Opening::Resume;
}

std::string Narrator::AtKeyWait(const GameState& state, Phase phase, std::string_view last_move) {
    std::string text;
    if (opening_ == Opening::Start) {
        text = SpeechForWait(state, phase);
    } else if (opening_ == Opening::Resume) {
        text = "game resumed, " + SpeechForWait(state, phase);
    } else if (key_pending_ && before_ && square_typed_) {
        text = SpeechForSquare(state);
    } else if (key_pending_ && before_) {
        text = SpeechForKey(*before_, before_phase_, key_, state, phase, last_move);
    } else if (before_) {
        return text;  // the same wait, polled again: nothing new
    }
    opening_ = Opening::Done;
    key_pending_ = false;
    square_typed_ = false;
    // The wait just told becomes the earlier state for the next key.
    before_ = state;
    before_phase_ = phase;
    return text;
}

void Narrator::KeyHandedOut(const std::string& key) {
    if (key.empty() || !before_) return;
    key_ = key;
    key_pending_ = true;
    // Clears the mark of an earlier key, so SquareTyped has to be called after this.
    square_typed_ = false;
}

void LastMove::Before(const std::string& key, const KeyWait& wait) {
    choosing_ = wait.phase == Phase::Promotion;
    if (wait.phase == Phase::Main && key == " " && wait.state.SelectionState == 1) {
        put_down_ = wait.state;
    }
}

void LastMove::After(const GameState& state, Phase phase) {
    if (put_down_) {
        std::string words = MoveWords(*put_down_, state);
        put_down_.reset();
        // words_ still holds the move made earlier.
        if (words.empty()) return;  // put back
        words_ = std::move(words);
        promoting_ = phase == Phase::Promotion;
    } else if (choosing_ && promoting_ && phase == Phase::Main) {
        // Reached only when a key read in the promotion wait brought the phase back to Main, so a
        // dropped key adds nothing.
        words_ += ", becomes " + PromotionWords(state);
        promoting_ = false;
    }
}

}  // namespace chess
