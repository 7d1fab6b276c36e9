// What the tab does around the game to keep it: the journal's lock (one tab
// of the page writes the journal, the others only show the game, and what
// the player does there goes nowhere), the keys file to download and the one
// opened on the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/storage_journal.h"

namespace chess::web {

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
    // Another tab plays the game: this one only shows it.
    void SetReadOnly() { read_only_ = true; }
    // Whether what the player does here goes to the game: not while another
    // tab has it.
    bool takes_input() const { return !read_only_ && !lock_lost_; }

    // The text of a keys file opened on the page, once: the game being
    // played makes way for the file's.
    std::optional<std::string> TakeOpened();
    bool opened() const { return opened_; }
    // Said in the status line until the next input: why a file did not open.
    const std::string& note() const { return note_; }
    void ClearNote() { note_.clear(); }

private:
    StorageJournal& journal_;
    CheckKeys check_;
    bool lock_lost_ = false;
    bool read_only_ = false;
    std::string buffer_;
    bool opened_ = false;
    std::string note_;
};

}  // namespace chess::web
