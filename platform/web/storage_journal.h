// The key journal in a browser's storage: three texts under fixed names, the
// game being played, the last game that ended, and a journal set aside
// because it could not be resumed. Every line is written as it comes, since
// a tab can be closed or reloaded at any moment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/journal_store.h"

namespace chess::web {

// Named texts that outlive the page (the browser's localStorage).
class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> Get(std::string_view name) = 0;
    // Whether the text was stored (the storage may be full or switched off).
    virtual bool Set(std::string_view name, std::string_view text) = 0;
    virtual void Remove(std::string_view name) = 0;
};

inline constexpr std::string_view kJournalGame = "chessboard.journal";
inline constexpr std::string_view kJournalLast = "chessboard.last";
inline constexpr std::string_view kJournalBad = "chessboard.bad";

class StorageJournal final : public JournalStore {
public:
    explicit StorageJournal(TextStorage& storage) : storage_(storage) {}

    std::string Name() const override { return std::string(kJournalGame); }
    Existing Read() override;
    std::optional<std::string> SetAside() override;
    std::optional<std::string> Keep() override;
    void Drop() override { storage_.Remove(kJournalGame); }
    std::optional<std::string> Begin(std::string_view header) override;
    std::optional<std::string> Continue(std::size_t size) override;
    void Append(std::string_view line) override;
    void Flush() override {}
    void Finish() override;

    // Set once a write failed: the journal is set aside, and nothing is
    // written after it.
    bool failed() const { return failed_; }
    const std::string& text() const { return text_; }

private:
    bool Write();

    TextStorage& storage_;
    std::string text_;
    // text_ is the journal as Read found it, until Continue goes on with it.
    bool read_ = false;
    bool writing_ = false;
    bool failed_ = false;
};

}  // namespace chess::web
