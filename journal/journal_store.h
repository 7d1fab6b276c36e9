// Where the key journal lives (a file on the desktop, the browser's storage):
// lines of text, one key token a line, that outlive the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace chess {

// Where a journal lives. Only one game at a time writes it. A store that
// fails to write says so once, in its own way, and then drops what follows.
// What goes where (resumed, kept, set aside, dropped) is decided by the
// start (journal/journal_reader.h); the store only carries it out.
class JournalStore {
public:
    struct Existing {
        std::optional<std::string> text;     // the journal of the game before, if any
        std::optional<std::string> problem;  // why it could not be read
    };

    virtual ~JournalStore() = default;

    // The journal's name in messages (its path).
    virtual std::string Name() const = 0;

    // The journal as the game before left it.
    virtual Existing Read() = 0;
    // The journal is not fit to resume: it is kept aside, never deleted.
    // The name it is kept under, or nothing when it could not be moved.
    virtual std::optional<std::string> SetAside() = 0;
    // The journal from byte `size` on is not fit to resume (and the bytes
    // before are): those bytes are kept aside, never deleted, and the
    // journal stays as it is, to go on from `size` (Continue). The name they
    // are kept under, or nothing when they could not be (a store that cannot
    // keep a part of a journal: the whole is set aside instead).
    virtual std::optional<std::string> SetAsideTail(std::size_t /*size*/) { return std::nullopt; }
    // The journal holds an unfinished game that makes way for another: it
    // goes among the kept games (not the last game). Nothing, or why not
    // (the journal then stays where it is).
    virtual std::optional<std::string> Keep() = 0;
    // The journal holds no key: it goes, with nothing kept of it.
    virtual void Drop() = 0;
    // A fresh journal that starts with `header`. A journal still there is
    // kept first, as Keep does. Nothing, or why none can be written.
    virtual std::optional<std::string> Begin(std::string_view header) = 0;
    // Goes on writing the journal that was read, keeping its first `size`
    // bytes (what follows is a cut token). Nothing, or why it cannot be.
    virtual std::optional<std::string> Continue(std::size_t size) = 0;
    // Adds one line, in one piece.
    virtual void Append(std::string_view line) = 0;
    // Makes everything appended so far durable.
    virtual void Flush() = 0;
    // The game ended by Esc Esc: the journal goes among the kept games and
    // becomes the last game, and the next start is a new game.
    virtual void Finish() = 0;
};

}  // namespace chess
