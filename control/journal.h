// The key journal: every key the game reads is kept, as one key-script token
// a line, so that a game closed or killed before Esc Esc comes back where it
// was. JournalKeyboard is the key source the game reads, wrapped around the
// one the player types on; it writes to a JournalStore.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/game.h"
#include "journal/journal_texts.h"
#include "platform/journal_store.h"

namespace chess {

// The token a key is journalled as. A key the game can read that has no
// token of its own ('#', which starts a comment) does what F3 does in every
// wait of the game, nothing or "not Esc", and is journalled as F3.
std::string JournalToken(std::string_view key);

// The game's keys: hands out first the keys of the journal it resumes
// (without asking the source it wraps, which then shows nothing), then the
// player's. It journals each of these as it hands it out, before the game
// acts on it, and has the store make the journal durable at every put-down
// and promotion choice (known by the wait the key is asked in).
class JournalKeyboard final : public GameKeys {
public:
    // Resumed keys between two calls of the resume check.
    static constexpr std::size_t kResumeCheckKeys = 10000;

    explicit JournalKeyboard(GameKeys& live) : live_(live) {}
    // Over a plain keyboard, asked as it is.
    explicit JournalKeyboard(Keyboard& live) : plain_(std::in_place, &live), live_(*plain_) {}

    // Where to journal; null for no journal.
    void SetStore(JournalStore* store) { store_ = store; }
    JournalStore* store() const { return store_; }
    // Called every kResumeCheckKeys resumed keys (it may end the program by
    // throwing ProgramExit, say for a quit asked for meanwhile).
    void SetResumeCheck(std::function<void()> check) { resume_check_ = std::move(check); }

    // Keys that are in the journal already: handed out first, without
    // asking the wrapped source, and not journalled again.
    void Resume(std::vector<std::string> keys);
    // Whether resumed keys remain; while they do the wrapped source is idle.
    bool resuming() const { return next_ < resume_.size(); }
    // Drops the resumed keys that remain.
    void StopResuming() {
        resume_.clear();
        next_ = 0;
    }
    // Whether the last key handed out was one of the journal's own: a game
    // that exits on it had already ended before this run.
    bool last_key_resumed() const { return last_resumed_; }

    std::string NextKey(const KeyWait& wait) override;

    // At every end of the program, with the phase the game ended in: the
    // journal of a game that ended by Esc Esc becomes the last game, any
    // other is made durable as it stands.
    void Close(Phase phase);

private:
    void CheckResume();

    std::optional<PlainKeys> plain_;
    GameKeys& live_;
    JournalStore* store_ = nullptr;
    std::function<void()> resume_check_;
    std::vector<std::string> resume_;
    std::size_t next_ = 0;
    bool last_resumed_ = false;
};

// A store that holds at most `max_bytes` of journal: the line that would
// take it past them is not written, nor any after it, and `say` gets one
// line then. So the journal left is always one the next start can resume.
class LimitedStore final : public JournalStore {
public:
    LimitedStore(JournalStore& store, std::size_t max_bytes,
                 std::function<void(const std::string&)> say)
        : store_(store), max_bytes_(max_bytes), say_(std::move(say)) {}

    std::string Name() const override { return store_.Name(); }
    Existing Read() override { return store_.Read(); }
    std::optional<std::string> SetAside() override { return store_.SetAside(); }
    std::optional<std::string> SetAsideTail(std::size_t size) override {
        return store_.SetAsideTail(size);
    }
    std::optional<std::string> Keep() override { return store_.Keep(); }
    void Drop() override { store_.Drop(); }
    std::optional<std::string> Begin(std::string_view header) override;
    std::optional<std::string> Continue(std::size_t size) override;
    void Append(std::string_view line) override;
    void Flush() override { store_.Flush(); }
    void Finish() override { store_.Finish(); }

private:
    JournalStore& store_;
    std::size_t max_bytes_ = 0;
    std::function<void(const std::string&)> say_;
    std::size_t used_ = 0;
    bool full_ = false;
};

}  // namespace chess
