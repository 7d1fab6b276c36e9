#include "control/runner.h"

#include <limits>
#include <utility>

#include "control/main_loop.h"
#include "control/pointer.h"
#include "control/speech.h"

namespace chess {

namespace {

bool IsPromotionLetter(std::string_view key) {
    return key == "Q" || key == "H" || key == "E" || key == "F";
}

// Whether `key`, read in `wait`, puts a piece down or chooses the new piece
// of a promotion: the moments the journal is made durable.
bool IsPutDown(std::string_view key, const KeyWait& wait) {
    switch (wait.phase) {
        case Phase::Main:
            return key == " " && wait.state.SelectionState == 1;
        case Phase::Promotion:
            return IsPromotionLetter(key);
        default:
            return false;
    }
}

}  // namespace

GameRunner::GameRunner(Screen& screen, AtGameEnd at_end) : at_end_(at_end), game_(screen) {}

GameRunner::~GameRunner() {
    Close();
}

void GameRunner::SetJournal(JournalStore* store, std::vector<std::string> resume, Say say) {
    store_ = store;
    say_ = std::move(say);
    journal_.SetStore(store);
    resume_ = std::move(resume);
    next_resumed_ = 0;
}

void GameRunner::NewJournal() {
    journal_.SetStore(nullptr);
    if (store_ == nullptr) return;
    if (const auto error = store_->Begin(kJournalHeader)) {
        if (say_) say_(*error + std::string(kNotJournalled));
    } else {
        journal_.SetStore(store_);
    }
}

void GameRunner::Start() {
    closed_ = false;
    typed_file_ = 0;
    last_move_ = LastMove{};
    game_.state = GameState{};
    chess::Start(game_);
    if (resuming()) {
        narrator_.Resumed();
    } else {
        narrator_.NewGame();
        if (speech_) Speak(narrator_.AtKeyWait(game_.state, game_.phase));
    }
}

void GameRunner::StartNext() {
    NewJournal();
    Start();
}

bool GameRunner::Advance(const std::string& key) {
    const bool main_wait = game_.phase == Phase::Main;
    if (speech_) last_move_.Before(key, game_.wait());
    chess::PlayKey(game_, key);
    const int file = std::exchange(typed_file_, 0);
    bool typed = false;
    if (main_wait && key.size() == 1) {
        // A file letter, then a rank digit: the square as the words name it.
        if (key[0] >= 'a' && key[0] <= 'h') typed_file_ = key[0] - 'a' + 1;
        if (file != 0 && key[0] >= '1' && key[0] <= '8' && game_.phase == Phase::Main) {
            for (const std::string& arrow : KeysToSquare(game_.state, 9 - (key[0] - '0'), file))
                chess::PlayKey(game_, arrow);
            typed = true;
        }
    }
    if (speech_) last_move_.After(game_.state, game_.phase);
    return typed;
}

bool GameRunner::Resume(std::size_t max_keys) {
    for (std::size_t played = 0; played < max_keys && resuming(); ++played) {
        Advance(resume_[next_resumed_++]);
        if (game_.phase != Phase::Exited) continue;
        // The journal held a game that had ended already.
        resume_ = {};
        next_resumed_ = 0;
        journal_.Close(true);
        if (show_resumed_end_) {
            if (speech_) Speak(SpeechForWait(game_.state, game_.phase));
            return false;
        }
        StartNext();
        return false;
    }
    if (resuming()) return true;
    // Its memory goes with it: a long game's keys are megabytes.
    resume_ = {};
    next_resumed_ = 0;
    if (speech_) Speak(narrator_.AtKeyWait(game_.state, game_.phase, last_move_.words()));
    return false;
}

Next GameRunner::Play(const Input& input) {
    if (resuming()) Resume(std::numeric_limits<std::size_t>::max());
    const auto* typed = std::get_if<std::string>(&input);
    if (typed != nullptr && typed->empty()) return Next::Play;  // nothing
    if (left()) {
        // The text screen of a game left: anything starts the next game.
        StartNext();
        return Next::Play;
    }
    if (typed != nullptr) return Key(*typed, nullptr);
    // A press becomes its keys only now, against the wait they are read in;
    // they are all handed to the game, one after another.
    const PointerPress press = std::get<PointerPress>(input);
    const std::vector<std::string> keys = KeysForPress(game_.state, game_.phase, press);
    if (keys.empty() && hook_) hook_(std::string(), &press);
    Next next = Next::Play;
    for (const std::string& key : keys) {
        next = Key(key, &press);
        if (next != Next::Play) break;
    }
    return next;
}

Next GameRunner::Key(const std::string& key, const PointerPress* press) {
    if (hook_) hook_(key, press);
    journal_.Write(key, IsPutDown(key, game_.wait()));
    if (speech_) narrator_.KeyHandedOut(key);
    if (Advance(key) && speech_) narrator_.SquareTyped();
    if (speech_) Speak(narrator_.AtKeyWait(game_.state, game_.phase, last_move_.words()));
    if (game_.phase == Phase::Exited) return GameEnded();
    return Next::Play;
}

Next GameRunner::GameEnded() {
    journal_.Close(true);
    if (at_end_ == AtGameEnd::Return) {
        closed_ = true;
        return Next::Exit;
    }
    return Next::GameLeft;
}

void GameRunner::Close() {
    if (closed_) return;
    closed_ = true;
    // A game left has been kept already.
    if (game_.phase != Phase::Exited) journal_.Close(false);
}

}  // namespace chess
