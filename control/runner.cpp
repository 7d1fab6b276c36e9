/*
 * Plays games one after another through a chain of key sources: presses become keys, the narrator
 * listens, and the journal sits on the outside. Each turn builds a fresh game, runs it until an
 * exit, then either returns the status or closes the journal and begins a new one. An exception
 * passes through to the caller, with the journal closed on the way.
 */
#include "control/runner.h"

#include <utility>

#include "control/main_loop.h"

namespace chess {

GameRunner::GameRunner(Screen& screen, InputSource& input)
    : screen_(screen), input_(input), pointer_(input), narrating_(pointer_), keys_(narrating_) {
    game_.emplace(screen_, keys_);
}

void GameRunner::SetJournal(JournalStore* store, std::vector<std::string> resume, Say say) {
    store_ = store;
    say_ = std::move(say);
    keys_.SetStore(store);
    keys_.Resume(std::move(resume));
}

void GameRunner::NewJournal() {
    // Detached first, so that if Begin fails the next game runs without a journal.
    keys_.SetStore(nullptr);
    if (store_ == nullptr) return;
    if (const auto error = store_->Begin(kJournalHeader)) {
        if (say_) say_(*error + std::string(kNotJournalled));
    } else {
        keys_.SetStore(store_);
    }
}

namespace {

// Closes the journal when anything but the game's own exit ends a game.
struct ClosedIfUnwound {
    // Disarmed once an exit status has come back, because the code after it closes the journal
    // itself.
    JournalKeyboard& keys;
    const Game& game;
    bool armed = true;
    ~ClosedIfUnwound() {
        if (armed) keys.Close(game.phase);
    }
};

}  // namespace

int GameRunner::Play(AtGameEnd at_end) {
    for (;;) {
        game_.emplace(screen_, keys_);
        Game& game = *game_;
        narrating_.Start(keys_.resuming());
        ClosedIfUnwound closed{keys_, game};
        // The main loop never returns: only an exit ends it.
        if (const std::optional<int> status = RunUntilExit(
                [](void* loop_game) { MainLoop(*static_cast<Game*>(loop_game)); }, &game)) {
            closed.armed = false;
            const bool left = game.phase == Phase::Exited;
            // True when the exit came from a stored key and such endings are not to be shown; the
            // wait for the player is then skipped.
            const bool left_before = left && keys_.last_key_resumed() && !show_resumed_end_;
            if (!left || (at_end == AtGameEnd::Return && !left_before)) {
                keys_.Close(game.phase);
                return *status;
            }
            // Keys stored after the exit would otherwise be played into the next game.
            keys_.StopResuming();
            keys_.Close(game.phase);
            if (left_) left_(!left_before);
            if (!left_before) {
                const KeyWait wait{game.state, Phase::Exited};
                // The input that ends this wait is thrown away, so it does not act in the next
                // game.
                do {
                    pointer_.Present(wait);
                } while (IsNothing(input_.PollInput()));
            }
            NewJournal();
        }
    }
}

}  // namespace chess
