/*
 * Writes live keys as journal lines and caps the bytes a store takes. KeyJournal makes the line
 * and LimitedStore, wrapped around another store, counts it; the count starts in Begin or
 * Continue, so one of them comes before Append.
 */
#include "journal/key_journal.h"

#include <string>

#include "platform/keys.h"

namespace chess {

std::string JournalToken(std::string_view key) {
    std::string name = KeyName(key);
    if (name.empty()) return "F3";
    return name;
}

void KeyJournal::Write(std::string_view key, bool durable) {
    if (store_ == nullptr || key.empty()) return;
    std::string line = JournalToken(key);
    line += '\n';
    store_->Append(line);
    if (durable) store_->Flush();
}

void KeyJournal::Close(bool left) {
    if (store_ == nullptr) return;
    if (left) {
        store_->Finish();
    } else {
        store_->Flush();
    }
}

std::optional<std::string> LimitedStore::Begin(std::string_view header) {
    used_ = header.size() + 1;
    full_ = false;
    return store_.Begin(header);
}

std::optional<std::string> LimitedStore::Continue(std::size_t size) {
    used_ = size;
    full_ = false;
    return store_.Continue(size);
}

void LimitedStore::Append(std::string_view line) {
    if (full_) return;
    // Filling the limit exactly is allowed: with 97 of 100 bytes used, "F3\n" still fits. Once
    // full_ is set, shorter lines are dropped too, so the journal has no gap in the middle.
    if (used_ + line.size() > max_bytes_) {
        full_ = true;
        store_.Flush();
        if (say_) {
            say_(store_.Name() + " is full (" + std::to_string(used_) +
                 " bytes): the keys from here on are not journalled");
        }
        return;
    }
    used_ += line.size();
    store_.Append(line);
}

}  // namespace chess
