// What the tab does around the game to keep it: the journal's lock (one tab
// of the page writes the journal, the others only show the game), the keys
// file to download and the one opened on the page, and the input of a tab
// that only shows the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pointer.h"
#include "platform/web/storage_journal.h"

namespace chess::web {

// Waits for the page to say whether this tab holds the journal's lock; it
// holds it for as long as it is open, unless another tab takes it over.
bool HoldJournalLock();

class TabKeeping {
public:
    // Why an opened file's text cannot be played, or nothing.
    using CheckKeys = std::optional<std::string> (*)(std::string_view);

    // One in the tab: the page's calls go to it.
    TabKeeping(StorageJournal& journal, CheckKeys check);
    ~TabKeeping();
    TabKeeping(const TabKeeping&) = delete;
    TabKeeping& operator=(const TabKeeping&) = delete;

    // The page's calls. The text Save keys downloads: the game as played;
    // null where the page reads the storage itself.
    const std::string* CurrentText() const { return journal_.stuck() ? nullptr : &journal_.text(); }
    char* OpenBuffer(std::size_t size);
    bool Open(std::size_t size);
    // Another tab took the game over: this one stops writing.
    void LockLost() {
        lock_lost_ = true;
        journal_.GiveAway();
    }
    bool lock_lost() const { return lock_lost_; }

    // The text of a keys file opened on the page, once.
    std::optional<std::string> TakeOpened();
    bool opened() const { return opened_; }
    // Said in the status line until the next input: why a file did not open.
    const std::string& note() const { return note_; }
    void ClearNote() { note_.clear(); }

private:
    StorageJournal& journal_;
    CheckKeys check_;
    bool lock_lost_ = false;
    std::string buffer_;
    bool opened_ = false;
    std::string note_;
};

// The game's input in a tab: a file opened on the page ends the game being
// played (by ExitProgram, at the poll, whatever the game waits for), and
// while `read_only` what the player does goes nowhere (as once the
// journal's lock is lost).
class KeepingInput final : public InputSource {
public:
    KeepingInput(InputSource& input, TabKeeping& keeping) : input_(input), keeping_(keeping) {}
    void SetReadOnly(bool read_only) { read_only_ = read_only; }
    bool read_only() const { return read_only_; }
    // Inputs handed out first, as if played (an opened file's keys and
    // presses), without showing anything meanwhile; dropped by DropScript.
    void Script(std::vector<Input> inputs) {
        script_ = std::move(inputs);
        next_ = 0;
    }
    void DropScript() { Script({}); }
    Input PollInput() override;

private:
    InputSource& input_;
    TabKeeping& keeping_;
    bool read_only_ = false;
    std::vector<Input> script_;
    std::size_t next_ = 0;
};

}  // namespace chess::web
