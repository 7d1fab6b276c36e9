#include "journal/journal_reader.h"

#include <algorithm>
#include <utility>

#include "journal/journal_keys.h"
#include "journal/journal_texts.h"
#include "journal/key_script.h"
#include "platform/keys.h"

namespace chess {

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The longest token a key is journalled as; a cut one is no longer.
constexpr std::size_t kLongestKeyToken = [] {
    std::size_t longest = 1;
    for (const NamedKey& named : kNamedKeys)
        longest = std::max(longest, named.name.size());
    return longest;
}();

}  // namespace

std::variant<JournalKeys, std::string> ReadJournal(std::string_view text) {
    std::size_t size = text.size();
    if (size > 0 && !IsSpace(text[size - 1])) {
        std::size_t tail = size;
        while (tail > 0 && !IsSpace(text[tail - 1]))
            --tail;
        std::size_t line = tail;
        while (line > 0 && !IsLineEnd(text[line - 1]))
            --line;
        // Cut mid-write: the partial last token goes. Within a comment it
        // is kept, cut or not.
        if (text.substr(line).find('#') == std::string_view::npos) {
            if (size - tail > kLongestKeyToken) {
                return "the last " + std::to_string(size - tail) +
                       " bytes are no key token and were not cut off from one";
            }
            size = tail;
        }
    }
    // White space past the end of the last line (the room an older journal
    // reserved ahead, left by a program that was killed) is not kept.
    std::size_t last = size;
    while (last > 0 && IsSpace(text[last - 1]))
        --last;
    std::size_t line_end = last;
    while (line_end < size && !IsLineEnd(text[line_end]))
        ++line_end;
    if (line_end < size) {
        size = line_end + (text.substr(line_end, 2) == "\r\n" ? 2 : 1);
    } else if (last < size) {
        size = last;
    }
    auto keys = JournalKeysOf(text.substr(0, size));
    if (auto* problem = std::get_if<std::string>(&keys)) return std::move(*problem);
    JournalKeys journal;
    journal.size = size;
    journal.ends_mid_line = size > 0 && !IsLineEnd(text[size - 1]);
    journal.keys = std::move(std::get<std::vector<std::string>>(keys));
    return journal;
}

JournalStart StartJournal(JournalStore& store, bool new_game, std::string_view header) {
    JournalStart start;
    const auto not_journalled = [&](const std::string& why) {
        start.messages.push_back(why + std::string(kNotJournalled));
        start.journalled = false;
        return std::move(start);
    };
    const auto fresh = [&] {
        if (const auto error = store.Begin(header)) return not_journalled(*error);
        start.journalled = true;
        return std::move(start);
    };
    JournalStore::Existing existing = store.Read();
    if (!existing.text && !existing.problem) return fresh();
    std::string problem;
    if (existing.problem) {
        problem = *existing.problem;
    } else {
        auto read = ReadJournal(*existing.text);
        if (auto* keys = std::get_if<JournalKeys>(&read)) {
            if (new_game) {
                // A game makes way for the new one: kept, unless it has no key.
                if (keys->keys.empty()) {
                    store.Drop();
                } else if (const auto error = store.Keep()) {
                    return not_journalled(*error);
                }
                return fresh();
            }
            start.resume = std::move(keys->keys);
            if (const auto error = store.Continue(keys->size)) return not_journalled(*error);
            // The first key typed starts a line of its own.
            if (keys->ends_mid_line) store.Append("\n");
            start.journalled = true;
            return start;
        }
        problem = std::get<std::string>(read);
    }
    if (const auto kept = store.SetAside()) {
        start.messages.push_back(store.Name() + ": " + problem + "; kept as " + *kept +
                                 ", a new game starts");
        return fresh();
    }
    return not_journalled(store.Name() + ": " + problem + ", and it cannot be moved aside");
}

}  // namespace chess
