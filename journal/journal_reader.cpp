#include "journal/journal_reader.h"

#include <algorithm>
#include <utility>

#include "journal/journal_keys.h"
#include "journal/journal_texts.h"
#include "journal/key_script.h"
#include "platform/keys.h"
#include "platform/pointer.h"

namespace chess {

namespace {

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

// Where a journal's text ends, as it is kept: a cut last token and white
// space after the last line left out. Or, where the last token is too long
// to be a cut one, where its line starts and why.
struct End {
    std::size_t size = 0;
    std::optional<std::size_t> bad_from;
    std::string problem;
};

End EndOf(std::string_view text) {
    End end;
    std::size_t size = text.size();
    if (size > 0 && !IsScriptSpace(text[size - 1])) {
        std::size_t tail = size;
        while (tail > 0 && !IsScriptSpace(text[tail - 1]))
            --tail;
        std::size_t line = tail;
        while (line > 0 && !IsLineEnd(text[line - 1]))
            --line;
        // Cut mid-write: the partial last token goes. Within a comment it
        // is kept, cut or not.
        if (text.substr(line).find('#') == std::string_view::npos) {
            if (size - tail > kLongestKeyToken) {
                end.bad_from = line;
                end.problem = "the last " + std::to_string(size - tail) +
                              " bytes are no key token and were not cut off from one";
                return end;
            }
            size = tail;
        }
    }
    // White space past the end of the last line (the room an older journal
    // reserved ahead, left by a program that was killed) is not kept.
    std::size_t last = size;
    while (last > 0 && IsScriptSpace(text[last - 1]))
        --last;
    std::size_t line_end = last;
    while (line_end < size && !IsLineEnd(text[line_end]))
        ++line_end;
    if (line_end < size) {
        size = line_end + (text.substr(line_end, 2) == "\r\n" ? 2 : 1);
    } else if (last < size) {
        size = last;
    }
    end.size = size;
    return end;
}

}  // namespace

std::variant<JournalKeys, std::string> ReadJournal(std::string_view text) {
    const End end = EndOf(text);
    if (end.bad_from) return end.problem;
    const std::size_t size = end.size;
    auto keys = JournalKeysOf(text.substr(0, size));
    if (auto* problem = std::get_if<std::string>(&keys)) return std::move(*problem);
    JournalKeys journal;
    journal.size = size;
    journal.ends_mid_line = size > 0 && !IsLineEnd(text[size - 1]);
    journal.keys = std::move(std::get<std::vector<std::string>>(keys));
    return journal;
}

// The tab's store keeps no part of a journal (JournalStore::SetAsideTail):
// its build leaves the reading up to the last good line out, for its
// download (about 1 KB of it gzip'd). CHESS_JOURNAL_TAILS is set by every
// other build.
#if CHESS_JOURNAL_TAILS
namespace {

// Where line `line` (from 1) of `text` starts; \n, \r and \r\n each end one.
std::size_t LineStart(std::string_view text, std::int64_t line) {
    std::size_t at = 0;
    for (std::int64_t n = 1; n < line && at < text.size(); ++n) {
        while (at < text.size() && !IsLineEnd(text[at]))
            ++at;
        if (at < text.size()) at += text.substr(at, 2) == "\r\n" ? 2 : 1;
    }
    return at;
}

}  // namespace

GoodJournal ReadJournalToLastGoodLine(std::string_view text) {
    GoodJournal good;
    auto whole = ReadJournal(text);
    if (auto* keys = std::get_if<JournalKeys>(&whole)) {
        good.keys = std::move(*keys);
        return good;
    }
    // The first token that names no key or is a press, before the end.
    const End end = EndOf(text);
    TextKeySource source(text.substr(0, end.bad_from ? *end.bad_from : end.size));
    KeyScriptReader reader(source);
    KeyScriptReader::Status status;
    while ((status = reader.Next()) == KeyScriptReader::Status::Token) {
        if (std::holds_alternative<PointerPress>(reader.input())) {
            good.problem = "press token \"" + std::string(reader.token()) + "\" (token " +
                           std::to_string(reader.tokens_read()) +
                           ") where a journal holds keys only";
            break;
        }
    }
    std::size_t from = 0;
    if (good.problem || status == KeyScriptReader::Status::BadToken) {
        if (!good.problem) good.problem = Describe(reader.bad_token());
        good.bad_line = reader.token_line();
        from = LineStart(text, good.bad_line);
    } else {
        good.problem = end.problem;
        from = end.bad_from.value_or(0);
        good.bad_line = 1;
        for (std::size_t i = 0; i < from; ++i) {
            if (IsLineEnd(text[i]) && !(text[i] == '\n' && i > 0 && text[i - 1] == '\r'))
                ++good.bad_line;
        }
    }
    auto before = ReadJournal(text.substr(0, from));
    if (auto* keys = std::get_if<JournalKeys>(&before)) {
        good.keys = std::move(*keys);
        // The journal goes on where the bad line starts (blank lines
        // before it stay in it).
        good.keys.size = from;
        good.keys.ends_mid_line = false;
    } else {
        good.bad_line = 1;  // never so: every line before is good
    }
    return good;
}
#endif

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
                } else {
                    // A cut last token goes first, or the end of the kept
                    // game would glue onto it.
                    if (keys->size < existing.text->size()) store.Continue(keys->size);
                    if (const auto error = store.Keep()) return not_journalled(*error);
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
#if CHESS_JOURNAL_TAILS
        // Resumed up to its last good line, the rest set aside.
        if (!new_game) {
            GoodJournal good = ReadJournalToLastGoodLine(*existing.text);
            if (!good.keys.keys.empty() && good.keys.size < existing.text->size()) {
                if (const auto kept = store.SetAsideTail(good.keys.size)) {
                    start.messages.push_back(store.Name() + ": " + *good.problem + "; from line " +
                                             std::to_string(good.bad_line) + " on it is kept as " +
                                             *kept + ", and the game resumes up to there");
                    start.resume = std::move(good.keys.keys);
                    if (const auto error = store.Continue(good.keys.size))
                        return not_journalled(*error);
                    start.journalled = true;
                    return start;
                }
            }
        }
#endif
    }
    if (const auto kept = store.SetAside()) {
        start.messages.push_back(store.Name() + ": " + problem + "; kept as " + *kept +
                                 ", a new game starts");
        return fresh();
    }
    return not_journalled(store.Name() + ": " + problem + ", and it cannot be moved aside");
}

}  // namespace chess
