/*
 * Feeds a game its keys, the journal's first and then the player's, and writes each of the
 * player's down before the game sees it. PlayJournalled runs games on one keyboard and starts a
 * fresh one when the journal turns out to hold a game already left. The attached game's phase
 * tells the keyboard when to flush and, in Close, whether the journal is finished.
 */
#include "control/journal.h"

#include <utility>

#include "control/main_loop.h"
#include "platform/keys.h"

namespace chess {

namespace {

bool IsPromotionLetter(std::string_view key) {
    return key == "Q" || key == "H" || key == "E" || key == "F";
}

}  // namespace

std::string JournalToken(std::string_view key) {
    std::string name = KeyName(key);
    if (name.empty()) return "F3";
    return name;
}

void JournalKeyboard::Resume(std::vector<std::string> keys) {
    resume_ = std::move(keys);
    next_ = 0;
}

// Has to be asked before the game acts on the key, while phase and SelectionState still describe
// the wait it answers. A space that merely puts the piece back counts too.
bool JournalKeyboard::IsPutDown(std::string_view key) const {
    if (game_ == nullptr) return false;
    switch (game_->phase) {
        case Phase::Main:
            return key == " " && game_->state.SelectionState == 1;
        case Phase::Promotion:
            return IsPromotionLetter(key);
        default:
            return false;
    }
}

std::string JournalKeyboard::PollKey() {
    // Set before next_ advances, so it holds for the last resumed key as well.
    last_resumed_ = next_ < resume_.size();
    if (last_resumed_) return std::move(resume_[next_++]);
    std::string key = live_.PollKey();
    if (store_ == nullptr || key.empty()) return key;
    std::string line = JournalToken(key);
    line += '\n';
    store_->Append(line);
    if (IsPutDown(key)) store_->Flush();
    return key;
}

void JournalKeyboard::Close() {
    if (store_ == nullptr) return;
    if (game_ != nullptr && game_->phase == Phase::Exited) {
        store_->Finish();
    } else {
        store_->Flush();
    }
}

int PlayJournalled(Screen& screen, JournalKeyboard& keyboard, JournalStore* store,
                   std::string_view header, const std::function<void(const Game&)>& attach,
                   const std::function<void(const std::string&)>& say) {
    for (;;) {
        Game game(screen, keyboard);
        if (attach) attach(game);
        keyboard.Attach(game);
        try {
            MainLoop(game);
        } catch (const ProgramExit& exit) {
            if (game.phase == Phase::Exited && keyboard.last_key_resumed()) {
                keyboard.StopResuming();
                // Close comes before the store is taken away, as it does nothing without one. The
                // store is set again only once Begin succeeds, so after an error play goes on
                // without a journal.
                keyboard.Close();
                keyboard.SetStore(nullptr);
                if (store != nullptr) {
                    if (const auto error = store->Begin(header)) {
                        if (say) say(*error + "; this game is not journalled");
                    } else {
                        keyboard.SetStore(store);
                    }
                }
                continue;
            }
            keyboard.Close();
            return exit.status;
        } catch (...) {
            keyboard.Close();
            throw;
        }
    }
}

}  // namespace chess
