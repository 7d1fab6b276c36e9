#include "journal/journal_reader.h"

#include <utility>

#include "journal/journal_keys.h"
#include "journal/journal_texts.h"
#include "journal/key_script.h"

namespace chess {

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::variant<JournalKeys, std::string> ReadJournal(std::string_view text) {
    std::size_t size = text.size();
    if (size > 0 && !IsSpace(text[size - 1])) {
        // Cut mid-write: the partial last token (or comment) goes.
        while (size > 0 && !IsSpace(text[size - 1]))
            --size;
    } else {
        // White space past the end of the last line (the room a journal
        // reserves ahead, left by a program that was killed) is not kept.
        std::size_t last = size;
        while (last > 0 && IsSpace(text[last - 1]))
            --last;
        std::size_t line_end = last;
        while (line_end < size && text[line_end] != '\n')
            ++line_end;
        if (last == 0) {
            size = 0;
        } else if (line_end < size) {
            size = line_end + 1;
        }
    }
    auto keys = JournalKeysOf(text.substr(0, size));
    if (auto* problem = std::get_if<std::string>(&keys)) return std::move(*problem);
    JournalKeys journal;
    journal.size = size;
    journal.keys = std::move(std::get<std::vector<std::string>>(keys));
    return journal;
}

JournalStart StartJournal(JournalStore& store, bool new_game, std::string_view header) {
    JournalStart start;
    const auto not_journalled = [&](const std::string& why) {
        start.messages.push_back(why + std::string(kNotJournalled));
        start.journalled = false;
    };
    const auto fresh = [&] {
        if (const auto error = store.Begin(header)) {
            not_journalled(*error);
        } else {
            start.journalled = true;
        }
        return std::move(start);
    };
    if (new_game) return fresh();
    JournalStore::Existing existing = store.Read();
    if (!existing.text && !existing.problem) return fresh();
    std::string problem;
    if (existing.problem) {
        problem = *existing.problem;
    } else {
        auto read = ReadJournal(*existing.text);
        if (auto* keys = std::get_if<JournalKeys>(&read)) {
            start.resume = std::move(keys->keys);
            if (const auto error = store.Continue(keys->size)) {
                not_journalled(*error);
            } else {
                start.journalled = true;
            }
            return start;
        }
        problem = std::get<std::string>(read);
    }
    if (const auto kept = store.SetAside()) {
        start.messages.push_back(store.Name() + ": " + problem + "; kept as " + *kept +
                                 ", a new game starts");
        return fresh();
    }
    not_journalled(store.Name() + ": " + problem + ", and it cannot be moved aside");
    return start;
}

}  // namespace chess
