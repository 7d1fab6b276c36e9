// The key journal: every key the game reads is kept, as one key-script token
// a line, so that a game closed or killed before Esc Esc comes back where it
// was. JournalKeyboard is the keyboard the game reads, wrapped around the one
// the player types on; it writes to a JournalStore.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"
#include "platform/journal_store.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace chess {

// The token a key is journalled as. A key the game can read that has no
// token of its own ('#', which starts a comment) does what F3 does in every
// wait of the game, nothing or "not Esc", and is journalled as F3.
std::string JournalToken(std::string_view key);

// The game's keyboard: hands out first the keys of the journal it resumes
// (without asking the keyboard it wraps, which then shows nothing), then
// the player's. It journals each of these as it hands it out, before the
// game acts on it, and has the store make the journal durable at every
// put-down and promotion choice.
class JournalKeyboard final : public Keyboard {
public:
    explicit JournalKeyboard(Keyboard& live) : live_(live) {}

    // The game whose keys these are: a put-down is known by its state.
    void Attach(const Game& game) { game_ = &game; }
    // Where to journal; null for no journal.
    void SetStore(JournalStore* store) { store_ = store; }
    JournalStore* store() const { return store_; }

    // Keys that are in the journal already: handed out first, without
    // asking the wrapped keyboard, and not journalled again.
    void Resume(std::vector<std::string> keys);
    // Whether resumed keys remain; while they do the wrapped keyboard is idle.
    bool resuming() const { return next_ < resume_.size(); }
    // Drops the resumed keys that remain.
    void StopResuming() {
        resume_.clear();
        next_ = 0;
    }
    // Whether the last key handed out was one of the journal's own: a game
    // that exits on it had already ended before this run.
    bool last_key_resumed() const { return last_resumed_; }

    std::string PollKey() override;

    // At every end of the program: the journal of a game that ended by Esc
    // Esc becomes the last game, any other is made durable as it stands.
    void Close();

private:
    bool IsPutDown(std::string_view key) const;

    Keyboard& live_;
    const Game* game_ = nullptr;
    JournalStore* store_ = nullptr;
    std::vector<std::string> resume_;
    std::size_t next_ = 0;
    bool last_resumed_ = false;
};

// Plays on `keyboard` (with `store` set, or none) until the program ends,
// and returns its exit status; `attach` is called with each game before it
// starts, for a keyboard below the journal's that reads the game. A journal
// that turns out to hold a game that had ended by Esc Esc (the program was
// killed before it could keep it as the last game) is kept as the last game
// now, and a new game starts. The journal is closed however the program
// ends; `say` gets what is to be said on standard error.
int PlayJournalled(Screen& screen, JournalKeyboard& keyboard, JournalStore* store,
                   std::string_view header, const std::function<void(const Game&)>& attach,
                   const std::function<void(const std::string&)>& say);

}  // namespace chess
