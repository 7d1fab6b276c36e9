#include "platform/web/storage_journal.h"

namespace chess::web {

JournalStore::Existing StorageJournal::Read() {
    Existing existing;
    existing.text = storage_.Get(kJournalGame);
    read_ = existing.text.has_value();
    if (read_) text_ = *existing.text;
    return existing;
}

std::optional<std::string> StorageJournal::SetAside() {
    const std::optional<std::string> text = storage_.Get(kJournalGame);
    if (text && !storage_.Set(kJournalBad, *text)) return std::nullopt;
    storage_.Remove(kJournalGame);
    return std::string(kJournalBad);
}

std::optional<std::string> StorageJournal::Keep() {
    const std::optional<std::string> text = storage_.Get(kJournalGame);
    if (text && !storage_.Set(kJournalLast, *text)) return "the browser's storage does not take it";
    storage_.Remove(kJournalGame);
    return std::nullopt;
}

std::optional<std::string> StorageJournal::Begin(std::string_view header) {
    if (const std::optional<std::string> before = storage_.Get(kJournalGame)) {
        storage_.Set(kJournalLast, *before);
    }
    read_ = false;
    text_.assign(header);
    text_ += '\n';
    failed_ = false;
    writing_ = true;
    if (!Write()) return "the browser's storage does not take the journal";
    return std::nullopt;
}

std::optional<std::string> StorageJournal::Continue(std::size_t size) {
    // What Read found a moment ago is not read from the storage again.
    if (!read_) text_ = storage_.Get(kJournalGame).value_or(std::string());
    read_ = false;
    if (size < text_.size()) text_.resize(size);
    failed_ = false;
    writing_ = true;
    if (!Write()) return "the browser's storage does not take the journal";
    return std::nullopt;
}

void StorageJournal::Append(std::string_view line) {
    if (!writing_ || failed_) return;
    text_ += line;
    Write();
}

void StorageJournal::Finish() {
    if (!writing_) return;
    writing_ = false;
    if (failed_) return;
    storage_.Set(kJournalLast, text_);
    storage_.Remove(kJournalGame);
}

bool StorageJournal::Write() {
    if (storage_.Set(kJournalGame, text_)) return true;
    // A journal with a hole in it would resume another game: it is put
    // aside where the storage still takes it, and goes in any case.
    failed_ = true;
    if (!SetAside()) storage_.Remove(kJournalGame);
    return false;
}

}  // namespace chess::web
