// The key journal read back at a start: the journal's text as the replay
// tool's key script, and what a start makes of the journal it finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "journal/journal_store.h"

namespace chess {

// A journal's text, read back: the keys of every token, and how many bytes
// to keep when going on writing it. A last token the text does not end
// after (no white space follows it) was cut off mid-write and is dropped,
// if it is no longer than a key token can be (a longer one, outside a
// comment, makes the journal a bad one); white space after the end of the
// last line is not kept. `\n`, `\r` and `\r\n` each end a line.
// A journal holds keys only: a press token in one is refused.
struct JournalKeys {
    std::vector<std::string> keys;
    std::size_t size = 0;
    // The kept bytes end inside a line: a line end goes before the next key.
    bool ends_mid_line = false;
};
std::variant<JournalKeys, std::string> ReadJournal(std::string_view text);

// A journal read as far as it is good: the keys of its text up to the first
// line that is not (one with a token that names no key or a press token, or
// a last token too long to be a cut one: zeros a crash left at the end, say),
// and why that line is not. Of a text ReadJournal takes, what it gives.
struct GoodJournal {
    JournalKeys keys;  // of the text before the bad line; its size is where that line starts
    std::optional<std::string> problem;  // why the text from keys.size on is not good
    std::int64_t bad_line = 0;           // the line that is not, from 1
};
// (Not in the tab's build, whose store keeps no part of a journal.)
GoodJournal ReadJournalToLastGoodLine(std::string_view text);

// What the program starts with: the keys to resume (in the journal already),
// and lines to say on standard error.
struct JournalStart {
    std::vector<std::string> resume;
    std::vector<std::string> messages;
    bool journalled = false;  // false: this game is not journalled
};

// Opens the store for a game. `new_game`: do not resume; the journal there
// is makes way for a new game (kept among the games when it holds a key,
// dropped when it holds none); before it is kept, a cut last token goes.
// A journal that cannot be resumed whole is resumed up to its last good line
// and the rest is set aside (where the store can keep a part of a journal);
// one with no good key is set aside whole and a new game starts. Either is
// named in a message.
JournalStart StartJournal(JournalStore& store, bool new_game, std::string_view header);

}  // namespace chess
