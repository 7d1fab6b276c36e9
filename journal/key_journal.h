// The key journal: every key the game reads is kept, as one key-script token
// a line, so that a game closed or killed before Esc Esc comes back where it
// was. The game's runner hands each live key to the journal before the game
// acts on it; the journal writes to a JournalStore.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_store.h"
#include "journal/journal_texts.h"

namespace chess {

// The token a key is journalled as. A key the game can read that has no
// token of its own ('#', which starts a comment) does what F3 does in every
// wait of the game, nothing or "not Esc", and is journalled as F3.
std::string JournalToken(std::string_view key);

// The journal of the game being played: a line a live key, made durable at
// every put-down and promotion choice.
class KeyJournal {
public:
    // Where to journal; null for no journal.
    void SetStore(JournalStore* store) { store_ = store; }
    bool journalled() const { return store_ != nullptr; }

    // A key, journalled before the game acts on it; `durable` at a put-down
    // and a promotion's choice, where the journal is made durable.
    void Write(std::string_view key, bool durable);
    // At every end of a game or of the program: the journal of a game left
    // by Esc Esc becomes the last game, any other is made durable as it
    // stands.
    void Close(bool left);

private:
    JournalStore* store_ = nullptr;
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
